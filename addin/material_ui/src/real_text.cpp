#include "vantor/material_ui/real_text.h"

#include "vantor/material_ui/white_space.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace vantor {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where the parts of a decimal number lie in the text, as the grammar scan found them.
struct DecimalParts {
  std::string_view integer_digits;
  std::string_view fraction_digits;
  long long exponent = 0;  // saturated far beyond any double's range
};

std::size_t scan_digits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_digit(text[pos])) {
    ++pos;
  }
  return pos;
}

// Checks `text` against [sign] digits [. digits] [exponent], with at least one mantissa
// digit, and splits it. False when the text is anything else.
bool scan_decimal(std::string_view text, DecimalParts& parts) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    ++pos;
  }
  const std::size_t integer_end = scan_digits(text, pos);
  parts.integer_digits = text.substr(pos, integer_end - pos);
  pos = integer_end;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction_end = scan_digits(text, pos + 1);
    parts.fraction_digits = text.substr(pos + 1, fraction_end - pos - 1);
    pos = fraction_end;
  }
  if (parts.integer_digits.empty() && parts.fraction_digits.empty()) {
    return false;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negative = text[pos] == '-';
      ++pos;
    }
    const std::size_t exponent_end = scan_digits(text, pos);
    if (exponent_end == pos) {
      return false;
    }
    constexpr long long kSaturated = 1'000'000'000;
    long long exponent = 0;
    for (std::size_t i = pos; i < exponent_end; ++i) {
      exponent = std::min(kSaturated, exponent * 10 + (text[i] - '0'));
    }
    parts.exponent = negative ? -exponent : exponent;
    pos = exponent_end;
  }
  return pos == text.size();
}

// Whether the number's first significant digit stands at 10^1 or above, i.e. whether a number
// out of a double's range is too large (rather than too small). All-zero digits are neither.
bool exceeds_one(const DecimalParts& parts) {
  long long order = 0;
  bool found = false;
  for (std::size_t i = 0; i < parts.integer_digits.size() && !found; ++i) {
    if (parts.integer_digits[i] != '0') {
      order = static_cast<long long>(parts.integer_digits.size() - 1 - i);
      found = true;
    }
  }
  for (std::size_t i = 0; i < parts.fraction_digits.size() && !found; ++i) {
    if (parts.fraction_digits[i] != '0') {
      order = -static_cast<long long>(i + 1);
      found = true;
    }
  }
  return found && order + parts.exponent > 0;
}

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

}  // namespace

std::string_view strip_whitespace(std::string_view text) {
  return strip_white_space(text);
}

double parse_real(std::string_view text) {
  const std::string_view stripped = strip_whitespace(text);
  DecimalParts parts;
  if (!scan_decimal(stripped, parts)) {
    throw InvalidNumberText("could not convert string to float: " + quoted(stripped));
  }
  // from_chars takes a leading minus but not a plus; the grammar is already checked.
  const bool negative = stripped.front() == '-';
  const std::string_view unsigned_text =
      stripped.front() == '+' || negative ? stripped.substr(1) : stripped;
  double magnitude = 0.0;
  const auto [end, error] =
      std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), magnitude);
  if (error == std::errc::result_out_of_range) {
    if (exceeds_one(parts)) {
      throw InvalidNumberText("number out of range: " + quoted(stripped));
    }
    magnitude = 0.0;
  } else if (error != std::errc{} || end != unsigned_text.data() + unsigned_text.size()) {
    throw InvalidNumberText("could not convert string to float: " + quoted(stripped));
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace vantor
