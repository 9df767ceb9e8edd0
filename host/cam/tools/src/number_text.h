#pragma once

#include <charconv>
#include <string>

namespace host::cam::tools {

// The shortest decimal text that reads back as the same double ("6.8", "0.25", "6", "1e+20").
inline std::string shortestNumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A number as the host shows it after a unit conversion: twelve significant digits, so that
// 0.635 cm shows as 0.25 in, not 0.25000000000000006.
inline std::string displayNumberText(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
  return std::string(buffer, result.ptr);
}

}  // namespace host::cam::tools
