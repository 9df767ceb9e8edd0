#pragma once

#include <memory>

#include "host/api/core/host_call.h"

namespace host::sim {

struct HostState;

// The guard the host installs: counts every host call the add-in makes and throws
// core::HostError for the calls the driver chose to fail (a "once" failure is used up by its
// first call). The host's own calls pass untouched.
core::HostCallGuard makeHostCallGuard(std::weak_ptr<HostState> state);

}  // namespace host::sim
