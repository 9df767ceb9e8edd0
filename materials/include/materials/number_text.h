#pragma once

// "Number text": the one way numbers are written wherever a person or a file reads them
// (host parameter expressions, messages, feed-tier text, the user material file).
//
//   integers  plain decimal: 2, -15, 18446744073709551615, and beyond 64 bits as read from a
//             file (big_integer.h): 340282366920938463463374607431768211456
//   reals     the shortest digits that read back to the same value, always marked as real by a
//             decimal point or an exponent: 2.0, 0.03, 254.66666666666666, 1000000000000000.0
//             Exponent form when the decimal exponent is below -4 or 16 and above, with a sign
//             and at least two exponent digits: 1e-05, 1.5e-07, 1e+16, 1.7976931348623157e+308
//   not finite  "inf", "-inf", "nan". These are texts for people only: JSON has no such
//             numbers, so the user-file writer refuses them instead of writing them.
//
// Header-only so that the add-in can use it without linking the material library.

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "materials/big_integer.h"

namespace materials {

namespace number_text_detail {

// Lays out the shortest round-trip digits of a finite, non-negative value. Scientific
// std::to_chars gives exactly those digits and the decimal exponent; the layout (fixed or
// exponent, ".0" suffix, exponent width) is then ours, since std::to_chars' own choice
// between fixed and scientific differs from the rule above (1e15 would come out as 1e+15).
inline std::string layout_real(double magnitude) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific);
  if (error != std::errc{}) {
    throw std::runtime_error("number text: cannot format a real");
  }
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e_pos = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e_pos)) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  int exponent = 0;
  const std::string_view exponent_text = scientific.substr(e_pos + 1);
  const char* exponent_begin = exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0);
  std::from_chars(exponent_begin, exponent_text.data() + exponent_text.size(), exponent);

  if (exponent < -4 || exponent >= 16) {
    std::string text(1, digits.front());
    if (digits.size() > 1) {
      text += '.';
      text.append(digits, 1);
    }
    text += exponent < 0 ? "e-" : "e+";
    const int abs_exponent = exponent < 0 ? -exponent : exponent;
    if (abs_exponent < 10) {
      text += '0';
    }
    text += std::to_string(abs_exponent);
    return text;
  }
  if (exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integer_digits) {
    return digits + std::string(integer_digits - digits.size(), '0') + ".0";
  }
  return digits.substr(0, integer_digits) + '.' + digits.substr(integer_digits);
}

}  // namespace number_text_detail

inline std::string number_text(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) {
    return sign + "inf";
  }
  return sign + number_text_detail::layout_real(std::fabs(value));
}

inline std::string number_text(std::int64_t value) {
  return std::to_string(value);
}

inline std::string number_text(std::uint64_t value) {
  return std::to_string(value);
}

// Any other integer type (int, long, unsigned ...) is an integer, not a real: without this,
// number_text(2) would be ambiguous between the overloads above.
template <std::integral Integer>
requires(!std::same_as<Integer, bool>) std::string number_text(Integer value) {
  if constexpr (std::signed_integral<Integer>) {
    return number_text(static_cast<std::int64_t>(value));
  } else {
    return number_text(static_cast<std::uint64_t>(value));
  }
}

// A JSON number keeps its kind: an integer value is written as an integer (one beyond 64 bits
// with all its digits), a real as a real. Anything that is not a number has no number text;
// that is the caller's failure to handle.
template <typename Json>
requires nlohmann::detail::is_basic_json<Json>::value std::string number_text(const Json& value) {
  if (is_big_integer(value)) {
    return big_integer_text(value);
  }
  if (value.is_number_unsigned()) {
    return number_text(value.template get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    return number_text(value.template get<std::int64_t>());
  }
  if (value.is_number_float()) {
    return number_text(value.template get<double>());
  }
  throw std::invalid_argument(std::string("number text: a ") + value.type_name() +
                              " is not a number");
}

}  // namespace materials
