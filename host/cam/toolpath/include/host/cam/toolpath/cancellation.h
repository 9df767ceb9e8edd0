#pragma once

#include <stdexcept>
#include <stop_token>

namespace host::cam::toolpath {

// Thrown from deep inside generation when its stop token is requested; generateToolpath turns
// it into an error result, so it never leaves the toolpath library that way.
class GenerationCancelled : public std::runtime_error {
 public:
  GenerationCancelled() : std::runtime_error("toolpath generation cancelled") {}
};

// Throws GenerationCancelled when `stop` is requested. Cheap enough to call once per hole.
inline void throwIfStopped(const std::stop_token& stop) {
  if (stop.stop_requested()) {
    throw GenerationCancelled();
  }
}

}  // namespace host::cam::toolpath
