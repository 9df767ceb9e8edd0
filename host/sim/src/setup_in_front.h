#pragma once

#include <string>

#include "host/sim/documents.h"
#include "host_state.h"

namespace host::sim {

// The setup named `setupName` of the document in front, or its active setup when the name is
// empty; null when there is no such setup (or no document with a CAM product).
core::Ptr<SimSetup> setupInFront(const HostState& state, const std::string& setupName = "");

}  // namespace host::sim
