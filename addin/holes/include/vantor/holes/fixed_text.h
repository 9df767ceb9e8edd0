#pragma once

#include <string>

namespace vantor {

// `value` in fixed-point notation with exactly `decimals` decimals, correctly rounded from the
// exact double (as printf "%.3f" writes it for decimals = 3), independent of the locale.
std::string fixed_text(double value, int decimals);

}  // namespace vantor
