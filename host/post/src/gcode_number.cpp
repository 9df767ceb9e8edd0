#include "host/post/gcode_number.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace host::post {

std::string fixedNumber(double value, int decimals) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument("a number in a program must be finite");
  }
  char text[400];
  auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    throw std::invalid_argument("number too long for a program");
  }
  std::string result(text, end);
  // A value that rounds to zero keeps no sign.
  if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) {
    result.erase(0, 1);
  }
  return result;
}

}  // namespace host::post
