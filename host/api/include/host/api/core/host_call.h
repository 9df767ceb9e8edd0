#pragma once

#include <functional>
#include <string_view>

namespace host::core {

// Every host call that a test may want to fail passes through `hostCall(name)` before it does
// its work. The running host installs a guard (the simulated host uses it to throw HostError
// for chosen calls); without one, calls never fail here.
using HostCallGuard = std::function<void(std::string_view call)>;

void hostCall(std::string_view call);
void setHostCallGuard(HostCallGuard guard);

}  // namespace host::core
