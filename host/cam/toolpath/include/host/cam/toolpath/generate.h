#pragma once

#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath {

// The toolpath of one operation ("drill", "thread" or "bore"), or an error that says why the
// host cannot machine it (no tool, no faces, a tool larger than the hole, a strategy or
// setting it does not know, no speed or feed).
GenerationResult generateToolpath(const OperationData& operation);

}  // namespace host::cam::toolpath
