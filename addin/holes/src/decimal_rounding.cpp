#include "vantor/holes/decimal_rounding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantor {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int kMaxDecimals = 15;
constexpr int kMantissaBits = 53;

// 10^0 .. 10^kMaxDecimals; the largest stays below 2^53, so each is also an exact double.
constexpr std::array<Wide, kMaxDecimals + 1> kPowersOfTen = [] {
  std::array<Wide, kMaxDecimals + 1> powers{};
  Wide power = 1;
  for (Wide& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

Wide power_of_ten(int exponent) {
  return kPowersOfTen[static_cast<std::size_t>(exponent)];
}

// Exact for values up to 2^53; converting through 64 bits spares the 128-bit conversion.
double exact_double(Wide value) {
  return static_cast<double>(static_cast<std::uint64_t>(value));
}

// The correctly rounded double of `scaled` / 10^decimals.
double unscale(Wide scaled, int decimals) {
  constexpr Wide kExactLimit = Wide{1} << kMantissaBits;
  if (scaled <= kExactLimit) {
    // Both operands are exact doubles, so one IEEE division rounds correctly.
    return exact_double(scaled) / exact_double(power_of_ten(decimals));
  }
  // Too many digits for an exact double: let the correctly rounding parser place it.
  char digits[64];
  char* end = digits + sizeof digits;
  char* cursor = end;
  do {
    *--cursor = static_cast<char>('0' + static_cast<int>(scaled % 10));
    scaled /= 10;
  } while (scaled != 0);
  std::string text(cursor, end);
  text += "e-" + std::to_string(decimals);
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

}  // namespace

double round_decimals(double value, int decimals) {
  if (decimals < 0 || decimals > kMaxDecimals) {
    throw std::invalid_argument("round_decimals: decimals must lie in 0.." +
                                std::to_string(kMaxDecimals));
  }
  if (!std::isfinite(value) || value == 0.0) {
    return value;
  }
  // |value| = mantissa * 2^exponent exactly, with a 53-bit integer mantissa.
  int binary_exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &binary_exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
  const int exponent = binary_exponent - kMantissaBits;
  if (exponent >= 0) {
    return value;  // already a whole number
  }
  // value * 10^decimals = mantissa * 10^decimals / 2^shift; that product needs at most
  // 53 + 50 bits, so it is exact in 128 bits.
  const Wide product = Wide{mantissa} * power_of_ten(decimals);
  const int shift = -exponent;
  Wide scaled = 0;
  if (shift < 128) {
    scaled = product >> shift;
    const Wide remainder = product - (scaled << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (remainder > half || (remainder == half && (scaled & 1) != 0)) {
      ++scaled;
    }
  }  // else the value is below 2^-74 and rounds to zero (a tie is impossible)
  return std::copysign(unscale(scaled, decimals), value);
}

}  // namespace vantor
