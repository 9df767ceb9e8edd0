#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "vantor/holes/decimal_rounding.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {
namespace {

struct RoundCase {
  double value;
  double expected;

  friend std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << std::hexfloat << c.value;
  }
};

class RoundSixDecimals : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundSixDecimals, DecidesOnTheExactBinaryValue) {
  const double rounded = round_decimals(GetParam().value, 6);
  EXPECT_EQ(rounded, GetParam().expected) << std::hexfloat << GetParam().value;
  EXPECT_EQ(std::signbit(rounded), std::signbit(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundSixDecimals,
    testing::Values(
        // Decimal-looking ties that are not ties as doubles.
        RoundCase{0.0000005, 0.0},  // 4.99999999999999977e-07
        RoundCase{2.5e-6, 3e-6},    // 2.50000000000000020e-06
        RoundCase{1.5e-6, 2e-6}, RoundCase{1.0000005, 1.000001},
        // Scaling by 1e6 first rounds these the wrong way.
        RoundCase{1.0587565, 1.058757}, RoundCase{1.9783475, 1.978347},
        RoundCase{0.0353335, 0.035333},
        // Exact binary ties go to the even digit.
        RoundCase{0.0078125, 0.007812}, RoundCase{0.0234375, 0.023438},
        RoundCase{-0.0078125, -0.007812},
        // Ordinary values and the sign of small negatives.
        RoundCase{0.66, 0.66}, RoundCase{0.25175 * 2.0, 0.5035}, RoundCase{0.1 + 0.2, 0.3},
        RoundCase{-1e-9, -0.0}, RoundCase{1e-300, 0.0},
        // Large values: more digits than an exact double holds, and whole numbers.
        RoundCase{123456789.1234565, 123456789.123456},
        RoundCase{9007199254.7409915, 9007199254.740992}, RoundCase{1e20, 1e20}));

TEST(RoundDecimals, PassesNonFiniteValuesAndRejectsBadDigitCounts) {
  EXPECT_EQ(round_decimals(std::numeric_limits<double>::infinity(), 6),
            std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(round_decimals(std::nan(""), 6)));
  EXPECT_EQ(round_decimals(2.5, 0), 2.0);
  EXPECT_EQ(round_decimals(3.5, 0), 4.0);
  EXPECT_THROW(round_decimals(1.0, -1), std::invalid_argument);
  EXPECT_THROW(round_decimals(1.0, 16), std::invalid_argument);
}

TEST(FixedText, WritesCorrectlyRoundedThreeDecimals) {
  EXPECT_EQ(fixed_text(6.6, 3), "6.600");
  EXPECT_EQ(fixed_text(0.66 * 10.0, 3), "6.600");
  EXPECT_EQ(fixed_text(0.5035 * 10.0, 3), "5.035");
  EXPECT_EQ(fixed_text(10.0, 3), "10.000");
  EXPECT_EQ(fixed_text(2.0005, 3), "2.001");  // 2.000500000000000078...
  EXPECT_EQ(fixed_text(0.0625, 3), "0.062");  // exact tie: even digit
  EXPECT_EQ(fixed_text(0.1875, 3), "0.188");
  EXPECT_EQ(fixed_text(1234567891.2345649, 3), "1234567891.235");
  EXPECT_EQ(fixed_text(-0.0, 3), "-0.000");
  EXPECT_EQ(fixed_text(12.5, 2), "12.50");
  EXPECT_EQ(fixed_text(1e300, 3).size(), 301u + 4u);
}

}  // namespace
}  // namespace vantor
