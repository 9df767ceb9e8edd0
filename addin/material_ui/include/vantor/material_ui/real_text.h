#pragma once

// Reading a real number typed by a person into a text field.

#include <stdexcept>
#include <string_view>

namespace vantor {

// What `parse_real` throws; `what()` describes the bad text, e.g.
// "could not convert string to float: 'abc'".
class InvalidNumberText : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The real written in `text`, surrounding whitespace ignored. Accepted: an optional sign,
// digits with an optional decimal point and fraction (at least one digit in all), an optional
// exponent ("e" or "E", optional sign, digits): "2", "-0.5", ".5", "2.", "1e-05", " 3 ".
//
// Refused, because a material record must be storable as JSON numbers: the words for infinity
// and not-a-number, and numbers too large to be a double ("1e999"). Also refused: digit
// separators, decimal commas, hexadecimal, units after the number. A number too small to be
// told from zero ("1e-999") reads as zero, as the nearest double.
double parse_real(std::string_view text);

// `text` without its leading and trailing white space, Unicode's included (white_space.h).
std::string_view strip_whitespace(std::string_view text);

}  // namespace vantor
