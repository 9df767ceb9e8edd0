#pragma once

#include <exception>
#include <string>
#include <utility>

#include "host_state.h"

namespace host::sim {

// Runs add-in code (an entry point or an event's handlers) the way the host does: whatever
// escapes it is caught and listed in the uncaught errors, never passed on. Returns whether
// the code ran to its end.
template <class Callback>
bool callAddIn(HostState& state, const std::string& where, Callback&& callback) {
  try {
    std::forward<Callback>(callback)();
    return true;
  } catch (const std::exception& error) {
    state.uncaughtErrors.push_back(where + ": " + error.what());
  } catch (...) {
    state.uncaughtErrors.push_back(where + ": an exception that is no std::exception");
  }
  return false;
}

}  // namespace host::sim
