/*
 * Checks number_text, which turns doubles, any integer type and JSON numbers into text. Reals come
 * out as the shortest digits that read back to the same double and always carry a decimal point or
 * an exponent. Integers come out as plain decimal. JSON values keep whether they were parsed as an
 * integer or a real. Listed cases run through a parameterised suite, and a property test checks
 * round-tripping over random bit patterns.
 */
#include "materials/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

using materials::number_text;

// One expected text per double; PrintTo uses that text as the case's name in test output.
struct RealCase {
  double value;
  const char* text;
};

void PrintTo(const RealCase& real_case, std::ostream* out) {
  *out << real_case.text;
}

class RealNumberText : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealNumberText, IsShortestRoundTripMarkedAsReal) {
  EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

// The cases show where notation switches: 1e15 stays plain with a trailing .0 while 1e16 becomes
// 1e+16, and 0.0001 stays plain while 0.00001 becomes 1e-05.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealNumberText,
    ::testing::Values(
        // always marked as real
        RealCase{2.0, "2.0"}, RealCase{1061.0, "1061.0"}, RealCase{0.0, "0.0"},
        RealCase{-0.0, "-0.0"}, RealCase{-2.5, "-2.5"},
        // shortest digits that read back the same
        RealCase{0.03, "0.03"}, RealCase{0.1, "0.1"}, RealCase{1.05, "1.05"},
        RealCase{254.66666666666666, "254.66666666666666"},
        RealCase{0.1 + 0.2, "0.30000000000000004"},
        // fixed from 1e-4 up to below 1e16, exponent outside
        RealCase{0.0001, "0.0001"}, RealCase{0.00012, "0.00012"}, RealCase{0.00001, "1e-05"},
        RealCase{1.5e-07, "1.5e-07"}, RealCase{1e15, "1000000000000000.0"},
        RealCase{1234567890123456.0, "1234567890123456.0"}, RealCase{1e16, "1e+16"},
        RealCase{1.5e16, "1.5e+16"}, RealCase{-1e16, "-1e+16"}, RealCase{1e100, "1e+100"},
        RealCase{5e-324, "5e-324"},
        RealCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        // not finite: texts for people, never for JSON
        RealCase{std::numeric_limits<double>::infinity(), "inf"},
        RealCase{-std::numeric_limits<double>::infinity(), "-inf"},
        RealCase{std::numeric_limits<double>::quiet_NaN(), "nan"}));

// Any finite real, read back from its text, is the same value, and the text says "real".
TEST(RealNumberTextProperty, ReadsBackExactlyForArbitraryBitPatterns) {
  // A constant seed makes every run test the same 200000 patterns, so a failure repeats.
  std::mt19937_64 random_bits(20240501);
  for (int i = 0; i < 200000; ++i) {
    // Reinterpreting raw 64-bit words reaches subnormals, huge exponents and negative values that
    // literals would rarely cover; infinities and NaNs are skipped because they have no round-trip
    // text.
    const double value = std::bit_cast<double>(random_bits());
    if (!std::isfinite(value)) {
      continue;
    }
    const std::string text = number_text(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    // A '.' or 'e' in the text is what marks it as real, as in 2.0 rather than 2.
    ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
  }
}

TEST(IntegerNumberText, IsPlainDecimalWhateverTheIntegerType) {
  EXPECT_EQ(number_text(2), "2");
  EXPECT_EQ(number_text(std::int64_t{-15}), "-15");
  EXPECT_EQ(number_text(10000000000000000LL), "10000000000000000");
  EXPECT_EQ(number_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(number_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(number_text(30u), "30");
}

TEST(JsonNumberText, KeepsTheKindOfTheJsonNumber) {
  // The parser stores 2 as an integer and 2.0 as a real, so the same magnitude gives different
  // texts; 18446744073709551615 fits only as an unsigned integer.
  const auto tier = nlohmann::ordered_json::parse("[2, 2.0, 0.03, 18446744073709551615, -3]");
  EXPECT_EQ(number_text(tier[0]), "2");
  EXPECT_EQ(number_text(tier[1]), "2.0");
  EXPECT_EQ(number_text(tier[2]), "0.03");
  EXPECT_EQ(number_text(tier[3]), "18446744073709551615");
  EXPECT_EQ(number_text(tier[4]), "-3");
  EXPECT_EQ(number_text(nlohmann::json(1e16)), "1e+16");
}

// Strings, booleans and null are refused with an exception rather than printed.
TEST(JsonNumberText, RefusesValuesThatAreNotNumbers) {
  EXPECT_THROW(number_text(nlohmann::ordered_json("2")), std::invalid_argument);
  EXPECT_THROW(number_text(nlohmann::ordered_json(true)), std::invalid_argument);
  EXPECT_THROW(number_text(nlohmann::ordered_json()), std::invalid_argument);
}

}  // namespace
