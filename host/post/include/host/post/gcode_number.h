#pragma once

#include <string>

namespace host::post {

// `value` with exactly `decimals` decimals in plain fixed-point notation: never an exponent,
// never "-0.000", independent of the locale. Infinite or NaN values throw std::invalid_argument
// (a program must not carry them).
std::string fixedNumber(double value, int decimals);

}  // namespace host::post
