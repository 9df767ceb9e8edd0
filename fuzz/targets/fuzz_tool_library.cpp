// The host's tool-library reader on arbitrary text: it never throws, a text it refuses carries a
// reason, and every tool it keeps has a type and finite, non-negative lengths.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/cam/tool_library_reader.h"

namespace {

void requireLength(const std::optional<double>& length) {
  if (length && (!std::isfinite(*length) || *length < 0.0)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = host::cam::tools::parseToolLibrary(text);
  if (!parsed.tools) {
    if (parsed.error.empty()) {
      std::abort();  // a refused text must say why
    }
    return 0;
  }
  for (const auto& tool : *parsed.tools) {
    if (tool.type.empty()) {
      std::abort();
    }
    requireLength(tool.diameter);
    requireLength(tool.threadPitch);
    requireLength(tool.threadPitchMin);
    requireLength(tool.threadPitchMax);
  }
  return 0;
}
