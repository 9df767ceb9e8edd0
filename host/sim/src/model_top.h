#pragma once

#include <optional>

#include "host/sim/documents.h"

namespace host::sim {

// The highest point of a setup's models (bodies and the bodies of occurrences) along its WCS Z
// axis, in millimetres; nothing when the setup has no solid.
std::optional<double> modelTopInWcsMm(const SimSetup& setup);

}  // namespace host::sim
