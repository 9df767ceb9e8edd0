#pragma once

#include <cstddef>
#include <functional>

namespace host::occt {

// For tests only: a function the STEP translation calls right before it repairs (heals and
// merges) a body, with the body's index in the file, e.g. to make that repair crash or hang,
// which no real file does on demand. The translation's child process inherits it when it is
// forked. Empty (nothing called) unless a test sets one; set an empty function to remove it.
void setBodyRepairProbe(std::function<void(std::size_t bodyIndex)> probe);

}  // namespace host::occt
