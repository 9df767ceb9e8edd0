#pragma once

#include <optional>
#include <string>

namespace vantor {

// A diameter typed into the Hole Maker dialog, in mm: a decimal number (sign, decimal point and
// exponent allowed) with nothing but white space around it, finite and greater than 0. Nothing
// for anything else: "", "abc", "10mm", "8,5", "0", "-3", "inf", "nan".
std::optional<double> parse_positive_diameter(const std::string& text);

}  // namespace vantor
