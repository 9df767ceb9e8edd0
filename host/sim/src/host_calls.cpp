#include "host_calls.h"

#include <string>
#include <utility>

#include "host_state.h"

namespace host::sim {

core::HostCallGuard makeHostCallGuard(std::weak_ptr<HostState> weakState) {
  return [weakState = std::move(weakState)](std::string_view call) {
    const auto state = weakState.lock();
    if (!state || state->ownCallDepth > 0) {
      return;
    }
    const auto counted = state->callCounts.find(call);
    if (counted == state->callCounts.end()) {
      state->callCounts.emplace(std::string(call), 1);
    } else {
      ++counted->second;
    }
    const auto failing = state->failingCalls.find(call);
    if (failing == state->failingCalls.end()) {
      return;
    }
    if (failing->second == HostCallFailure::Once) {
      state->failingCalls.erase(failing);
    }
    throw core::HostError("The host could not complete " + std::string(call) + ".",
                          std::string(call));
  };
}

}  // namespace host::sim
