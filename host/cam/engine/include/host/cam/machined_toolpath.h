#pragma once

// The toolpath the host keeps on an operation after generation: the machining engine's result
// in the setup's WCS, in millimetres.

#include "host/cam/toolpath/toolpath.h"

namespace host::cam {

struct Toolpath {
  toolpath::Toolpath path;
};

}  // namespace host::cam
