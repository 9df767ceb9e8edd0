// The feed-tier text of the "Drilling Feed Tiers" field, both ways, and the real-number reading
// underneath it.

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "vantor/material_ui/fn_tiers_text.h"
#include "vantor/material_ui/real_text.h"

namespace vantor {
namespace {

using Json = MaterialTable;

// Every refusal message is this heading, then the case's failure part, then kExample. RefuseTiers
// compares the whole string, so changing any one of the three pieces breaks every refused case at
// once.
const std::string kFormatHeading = "Invalid 'Drilling Feed Tiers' format.\n";
// Starts with two line breaks, so the example stands one blank line below the failure part.
const std::string kExample = "\n\nExample: 2:0.03, 4:0.06, 10:0.14";

// ---- Formatting ---------------------------------------------------------------------------

struct FormatCase {
  const char* what;
  // The stored JSON value as it would sit in a record. A default Json is the absent case, which is
  // distinct from an empty array.
  Json tiers;
  // The exact expected output of _mat_mgr_format_fn_tiers.
  std::string text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.what;
}

class FormatTiers : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTiers, WritesNumberTextPairs) {
  // Compared as whole strings. A malformed value must yield exactly ERROR_FORMATTING, never a
  // prefix of good pairs followed by it.
  EXPECT_EQ(_mat_mgr_format_fn_tiers(GetParam().tiers), GetParam().text) << GetParam().what;
}

// Number text follows the JSON kind of each value: integer 2 prints as 2, real 2.0 as 2.0, and
// very small or large reals switch to exponent form (1e-05, 1e+16). Each element must be a
// two-element list of numbers. A triple, a one-element list, a string, a boolean or a mapping
// anywhere in the list turns the whole result into ERROR_FORMATTING. So does a top value that is
// neither absent nor a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTiers,
    testing::Values(
        FormatCase{"absent", Json(), ""}, FormatCase{"empty list", Json::array(), ""},
        FormatCase{"built-in SS400: integer diameters stay integers",
                   Json::parse("[[2,0.03],[4,0.06],[6,0.09],[10,0.14],[15,0.22],[20,0.28],"
                               "[25,0.34],[30,0.38]]"),
                   "2:0.03, 4:0.06, 6:0.09, 10:0.14, 15:0.22, 20:0.28, 25:0.34, 30:0.38"},
        FormatCase{"reals keep their point", Json::parse("[[2.0,0.03],[4.0,0.06]]"),
                   "2.0:0.03, 4.0:0.06"},
        FormatCase{"tiny and huge reals in exponent form", Json::parse("[[1e-05,1e16]]"),
                   "1e-05:1e+16"},
        FormatCase{"list order is kept, not sorted", Json::parse("[[4,0.06],[2,0.03]]"),
                   "4:0.06, 2:0.03"},
        FormatCase{"a triple", Json::parse("[[2,0.03,1]]"), "ERROR_FORMATTING"},
        FormatCase{"a bad pair after a good one gives no partial text",
                   Json::parse("[[2,0.03],[4]]"), "ERROR_FORMATTING"},
        FormatCase{"a text where a number belongs", Json::parse(R"([["2",0.03]])"),
                   "ERROR_FORMATTING"},
        FormatCase{"a flag where a number belongs", Json::parse("[[true,0.03]]"),
                   "ERROR_FORMATTING"},
        FormatCase{"a pair as a mapping", Json::parse(R"([{"2":0.03}])"), "ERROR_FORMATTING"},
        FormatCase{"not a list", Json::parse(R"("2:0.03")"), "ERROR_FORMATTING"},
        FormatCase{"a mapping instead of a list", Json::parse(R"({"2":0.03})"),
                   "ERROR_FORMATTING"}));

// ---- Parsing: accepted texts --------------------------------------------------------------

struct ParseCase {
  const char* what;
  std::string text;
  // Expected result, already in ascending diameter order. FnTiers is compared with ==, so the
  // order of the pairs matters.
  FnTiers tiers;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.what;
}

class ParseTiers : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTiers, ReadsSortedPairs) {
  // The result pairs an optional tier list with an optional error text, and exactly one of them is
  // expected to be set. The second argument is passed as nullptr in every call here.
  const FnTiersParse parsed = _mat_mgr_parse_fn_tiers(GetParam().text, nullptr);
  // The streamed *parsed.second is evaluated only when this assertion fails, which is when the
  // error text is present, so the dereference never reaches an empty optional.
  ASSERT_FALSE(parsed.second) << GetParam().what << ": " << *parsed.second;
  ASSERT_TRUE(parsed.first);
  EXPECT_EQ(*parsed.first, GetParam().tiers) << GetParam().what;
}

// The text is split on commas, each segment on its colon, and whitespace around each number is
// ignored. The pairs are then sorted stably by diameter, so the two 4 mm tiers in "4:0.2, 2:0.03,
// 4:0.1" keep 0.2 before 0.1. Numbers may take a sign, a point with digits on one side only, and
// an exponent: "+2.:.5" gives {2, 0.5} and "1e1:1E-2" gives {10, 0.01}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTiers,
    testing::Values(
        ParseCase{"empty text is an empty list", "", {}},
        ParseCase{
            "the proposed text", "2:0.03, 4:0.06, 10:0.14", {{2, 0.03}, {4, 0.06}, {10, 0.14}}},
        ParseCase{"reverse order is sorted",
                  "10:0.14,4:0.06 ,  2:0.03",
                  {{2, 0.03}, {4, 0.06}, {10, 0.14}}},
        ParseCase{"whitespace around each number", " \t2  :  0.03 ", {{2, 0.03}}},
        ParseCase{"equal diameters keep text order",
                  "4:0.2, 2:0.03, 4:0.1",
                  {{2, 0.03}, {4, 0.2}, {4, 0.1}}},
        ParseCase{"signs, bare points and exponents", "+2.:.5, 1e1:1E-2", {{2, 0.5}, {10, 0.01}}},
        ParseCase{"a single feed for every drill", "999:0.1", {{999, 0.1}}}));

// ---- Parsing: refused texts ---------------------------------------------------------------

struct RefusedCase {
  const char* what;
  std::string text;
  std::string failure;  // the part between the heading and the example
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.what;
}

class RefuseTiers : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefuseTiers, ReturnsTheInvalidFormatText) {
  const FnTiersParse parsed = _mat_mgr_parse_fn_tiers(GetParam().text, nullptr);
  // A refused text yields no tiers at all, not a partial list of the segments before the bad one.
  EXPECT_FALSE(parsed.first) << GetParam().what;
  ASSERT_TRUE(parsed.second) << GetParam().what;
  EXPECT_EQ(*parsed.second, kFormatHeading + GetParam().failure + kExample) << GetParam().what;
}

// Commas split the text before colons are checked, so "2,5:0.03" becomes the segments '2' and
// '5:0.03', and the first fails for lacking a colon; a trailing comma leaves an empty last
// segment. A bad segment is quoted untrimmed (' 4'), but a failed number is quoted trimmed ('x'
// from ' x '). Positivity is checked after conversion and prints values in real form (0.0, -1.0),
// so 1e-999 underflows to 0.0 and fails there, while 1e999 fails conversion as out of range. The
// first failing segment, left to right, is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefuseTiers,
    testing::Values(
        RefusedCase{"trailing comma", "2:0.03,",
                    "Invalid format in segment: ''. Must be 'Dia:Feed'."},
        RefusedCase{"segment without colon, quoted as typed", "2:0.03, 4",
                    "Invalid format in segment: ' 4'. Must be 'Dia:Feed'."},
        RefusedCase{"two colons", "2:0.03:1",
                    "Invalid format in segment: '2:0.03:1'. Must be "
                    "'Dia:Feed'."},
        RefusedCase{"decimal comma splits the segment", "2,5:0.03",
                    "Invalid format in segment: '2'. Must be 'Dia:Feed'."},
        RefusedCase{"the formatter's error text saved unchanged", "ERROR_FORMATTING",
                    "Invalid format in segment: 'ERROR_FORMATTING'. Must be 'Dia:Feed'."},
        RefusedCase{"zero diameter", "0:0.03", "Values must be positive: Dia=0.0, Feed=0.03."},
        RefusedCase{"negative feed, tiny diameter in exponent form", "0.00001:-1",
                    "Values must be positive: Dia=1e-05, Feed=-1.0."},
        RefusedCase{"a diameter too small for a double reads as zero", "1e-999:0.1",
                    "Values must be positive: Dia=0.0, Feed=0.1."},
        RefusedCase{"a word", "abc:0.03", "could not convert string to float: 'abc'"},
        RefusedCase{"a unit after the number", "2mm:0.03",
                    "could not convert string to float: '2mm'"},
        RefusedCase{"an empty diameter", " :0.03", "could not convert string to float: ''"},
        RefusedCase{"the feed is read after the diameter", "2: x ",
                    "could not convert string to float: 'x'"},
        RefusedCase{"infinity cannot be stored", "inf:0.1",
                    "could not convert string to float: 'inf'"},
        RefusedCase{"not-a-number cannot be stored", "2:nan",
                    "could not convert string to float: 'nan'"},
        RefusedCase{"too large for a double", "1e999:0.1", "number out of range: '1e999'"},
        RefusedCase{"the first bad segment stops parsing", "x:1, 0:1",
                    "could not convert string to float: 'x'"}));

TEST(TierTextRoundTrip, ParsedTiersFormatAsReals) {
  // Parsing sorts the pairs and fn_tiers_to_json stores them as reals, so formatting gives
  // 2.0:0.03 first instead of the integer form 2:0.03.
  const FnTiersParse parsed = _mat_mgr_parse_fn_tiers("4:0.06, 2:0.03", nullptr);
  ASSERT_TRUE(parsed.first);
  EXPECT_EQ(_mat_mgr_format_fn_tiers(fn_tiers_to_json(*parsed.first)), "2.0:0.03, 4.0:0.06");
  // Empty tiers become an empty JSON array rather than a null value.
  EXPECT_TRUE(fn_tiers_to_json({}).is_array());
}

// ---- Real numbers -------------------------------------------------------------------------

struct RealCase {
  std::string text;
  double value;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RealCase& c, std::ostream* os) {
  *os << '\'' << c.text << '\'';
}

class ReadReal : public testing::TestWithParam<RealCase> {};

TEST_P(ReadReal, Accepts) {
  // Exact double equality: each text must round to the same double as the literal beside it. That
  // makes 0.1 and the 17-digit 254.66666666666666 checks of correct rounding, not just closeness.
  EXPECT_EQ(parse_real(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

// Outer whitespace is stripped and leading zeros are accepted (007 reads as 7). An exponent too
// small for a double, 1e-400, reads as 0.0 instead of being refused.
INSTANTIATE_TEST_SUITE_P(Cases, ReadReal,
                         testing::Values(RealCase{"2", 2.0}, RealCase{" -0.5\t", -0.5},
                                         RealCase{"+3", 3.0}, RealCase{".5", 0.5},
                                         RealCase{"2.", 2.0}, RealCase{"1e-05", 1e-05},
                                         RealCase{"1E+3", 1000.0}, RealCase{"007", 7.0},
                                         RealCase{"0.1", 0.1}, RealCase{"1e-400", 0.0},
                                         RealCase{"254.66666666666666", 254.66666666666666}));

class RefuseReal : public testing::TestWithParam<std::string> {};

TEST_P(RefuseReal, ThrowsWithTheStrippedText) {
  // parse_real must throw InvalidNumberText, and its message must quote the input after
  // strip_whitespace. Any other exception type escapes this catch and fails the test, and FAIL is
  // reached only when nothing is thrown.
  try {
    parse_real(GetParam());
    FAIL() << "accepted '" << GetParam() << "'";
  } catch (const InvalidNumberText& refused) {
    EXPECT_NE(
        std::string(refused.what()).find("'" + std::string(strip_whitespace(GetParam())) + "'"),
        std::string::npos)
        << refused.what();
  }
}

// Refused forms include hex, digit separators, a decimal comma, inner spaces ("1 2", "2 mm"),
// doubled signs, a fractional exponent, the words for infinity and not-a-number, and overflow in
// either sign. 1e400 is refused here, while 1e-400 above is accepted as 0.0.
INSTANTIATE_TEST_SUITE_P(Cases, RefuseReal,
                         testing::Values("", "  ", ".", "-", "e5", "1e", "1e+", "1.2.3", "0x10",
                                         "1,5", "1_000", "inf", "-Infinity", "nan", "1 2", "--1",
                                         "+-1", "2 mm", "1e5.0", "1e400", "-1e400"));

}  // namespace
}  // namespace vantor
