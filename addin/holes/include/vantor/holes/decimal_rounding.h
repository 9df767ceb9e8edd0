#pragma once

namespace vantor {

// The double nearest to `value` rounded to `decimals` decimal places (0 to 15), decided on the
// exact binary value of `value` with exact ties going to the even last digit. Multiplying by a
// power of ten first would round twice, and printing to a short decimal text first would round
// a value like 0.0000005 (really 4.99999999999999977e-07) as if it were a tie.
// Infinities and NaN come back unchanged; a small negative value rounds to -0.0.
double round_decimals(double value, int decimals);

}  // namespace vantor
