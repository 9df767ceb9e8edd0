#include "vantor/holes/fixed_text.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace vantor {

std::string fixed_text(double value, int decimals) {
  // The largest double has 309 integer digits; room for those, a sign, the point and decimals.
  std::string text(static_cast<std::size_t>(320 + (decimals > 0 ? decimals : 0)), '\0');
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc{}) {
    throw std::runtime_error("fixed_text: the number does not fit its text buffer");
  }
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

}  // namespace vantor
