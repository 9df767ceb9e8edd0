#include "diameter_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace vantor {

namespace {

constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(WHITE_SPACE);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

}  // namespace

std::optional<double> parse_positive_diameter(const std::string& text) {
  std::string_view number = trimmed(text);
  // from_chars takes a minus sign but no plus sign; a negative number fails below anyway.
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
  }
  if (number.empty()) {
    return std::nullopt;
  }
  double value = 0.0;
  // Locale-independent: a decimal comma never counts as a decimal point.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  if (error != std::errc() || end != number.data() + number.size()) {
    return std::nullopt;
  }
  // Infinity and NaN are words, not diameters; a NaN would also slip past "> 0" checks later.
  if (!std::isfinite(value) || value <= 0.0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace vantor
