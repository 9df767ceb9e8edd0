/*
 * Exercises parse_user_file_content, which turns the bytes of a user material file into a result
 * holding a ContentProblem, the parsed Table and a description of what went wrong. Accepted files
 * keep their member order and the integer or real kind of each number. A later duplicate member
 * replaces the earlier one's value at the earlier one's place. Refusals fall into not_json,
 * not_an_object and not_utf8, and each refused case here leaves an empty object as the table. The
 * JSON library's own parser is the reference for what counts as JSON, and write_json_text shows
 * that read files write back to the same text.
 */
#include "json_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "json_writer.h"
#include "materials/number_text.h"

namespace {

using materials::detail::ContentProblem;
using materials::detail::parse_user_file_content;

TEST(JsonReader, KeepsFileOrderAndTellsIntegersFromReals) {
  // "2.0" stays a real although integral, "4" stays an integer and "1e-1" is a real. "Zinc" comes
  // first because it is first in the file, though "Acme" would sort before it.
  const auto parsed = parse_user_file_content(
      R"({"Zinc": {"Drilling": {"Vc": 20, "fn_tiers": [[2.0, 0.03], [4, 1e-1]]}}, "Acme": {}})");
  ASSERT_EQ(parsed.problem, ContentProblem::none);
  EXPECT_EQ(parsed.table.begin().key(), "Zinc");
  const auto& drilling = parsed.table["Zinc"]["Drilling"];
  EXPECT_TRUE(drilling["Vc"].is_number_integer());
  EXPECT_TRUE(drilling["fn_tiers"][0][0].is_number_float());
  EXPECT_TRUE(drilling["fn_tiers"][1][0].is_number_integer());
  EXPECT_TRUE(drilling["fn_tiers"][1][1].is_number_float());
}

// The later member's value, at the earlier member's place (so the file's order stays).
TEST(JsonReader, LaterDuplicateMemberWinsAtTheFirstPlace) {
  const auto parsed =
      parse_user_file_content(R"({"A": {"Vc": 1, "Vc": 2}, "B": 0, "A2": 0, "B": {"x": 3}})");
  ASSERT_EQ(parsed.problem, ContentProblem::none);
  // The inner "Vc" resolves to 2. "B" keeps its first place before "A2" but holds the later object
  // value.
  EXPECT_EQ(parsed.table.dump(), R"({"A":{"Vc":2},"B":{"x":3},"A2":0})");
}

struct ContentCase {
  const char* name;
  std::string bytes;
  ContentProblem problem;
};

void PrintTo(const ContentCase& content_case, std::ostream* out) {
  *out << content_case.name;
}

class JsonReaderProblems : public ::testing::TestWithParam<ContentCase> {};

TEST_P(JsonReaderProblems, ClassifiesContentThatIsNoUserTable) {
  const auto parsed = parse_user_file_content(GetParam().bytes);
  EXPECT_EQ(parsed.problem, GetParam().problem);
  // Even on failure the table is an empty object, so code that reads it after a refusal still
  // finds an object.
  EXPECT_TRUE(parsed.table.is_object());
  EXPECT_TRUE(parsed.table.empty());
}

// The byte order mark is refused rather than skipped, and NaN and 1e400 are not JSON numbers.
// UTF-8 is checked on every byte, inside and outside strings. Raw surrogate bytes are refused
// here, though the escaped form of a surrogate is accepted further down. The name lambda turns
// each case name into the test name, so names must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderProblems,
    ::testing::Values(ContentCase{"array", "[]", ContentProblem::not_an_object},
                      ContentCase{"string", R"("text")", ContentProblem::not_an_object},
                      ContentCase{"null", "null", ContentProblem::not_an_object},
                      ContentCase{"empty", "", ContentProblem::not_json},
                      ContentCase{"truncated", R"({"A": {"Vc": 1})", ContentProblem::not_json},
                      ContentCase{"byte_order_mark", "\xef\xbb\xbf{}", ContentProblem::not_json},
                      ContentCase{"trailing_comma", R"({"A": 1,})", ContentProblem::not_json},
                      ContentCase{"not_a_number_word", R"({"A": NaN})", ContentProblem::not_json},
                      ContentCase{"real_out_of_range", R"({"A": 1e400})", ContentProblem::not_json},
                      ContentCase{"bad_byte_in_string", "{\"A\xff\": 1}", ContentProblem::not_utf8},
                      ContentCase{"bad_byte_outside_string", "{} \xc3", ContentProblem::not_utf8},
                      ContentCase{"encoded_surrogate", "{\"\xed\xa0\x80\": 1}",
                                  ContentProblem::not_utf8},
                      ContentCase{"overlong_slash", "{\"\xc0\xaf\": 1}", ContentProblem::not_utf8},
                      ContentCase{"latin1_text", "{\"Acier \xe9\": 1}", ContentProblem::not_utf8}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(JsonReader, DescribesTheFirstBadByte) {
  // Positions count from 0: the opening brace is 0, the quote 1, a 2 and b 3, so the bad byte sits
  // at position 4.
  EXPECT_EQ(parse_user_file_content("{\"ab\xff\": 1}").description,
            "ill-formed UTF-8 sequence at byte position 4 (byte 0xff)");
}

}  // namespace

namespace {

using materials::Table;
using materials::detail::write_json_text;

// The reader is our own; on everything the JSON library reads as JSON both must agree, value
// and kinds of numbers included, and both must refuse what is not JSON.
TEST(JsonReader, AgreesWithTheJsonLibraryOnValidAndInvalidText) {
  // Each text is first judged by Table::accept. Refused texts must give not_json and accepted
  // non-objects not_an_object. Accepted objects must match Table::parse both by == and by dump()
  // text, and the dump comparison also tells 2 from 2.0. The list covers the 64-bit integer
  // limits, underflowing reals such as 1e-400 that are still JSON, and near misses: leading zeros,
  // bare points, plus signs, raw control characters in strings, single quotes and trailing text.
  const std::vector<std::string> texts = {
      R"({})", R"({"a": []})", R"({ "a" : [ 1 , -2 , 3.5e2 , -0 , 0.0 , 1E-3 , 2e+2 ] })",
      R"({"a": "esc \" \\ \/ \b \f \n \r \t \u0041\u00e9\u92fc\ud83d\udd29"})",
      R"({"a": true, "b": false, "c": null, "d": {"e": {"f": []}}})", "{\"a\":\t1\r\n}",
      R"({"a": 18446744073709551615, "b": -9223372036854775808})",
      R"({"a": 1e-400, "b": -1e-400, "c": 4.9e-324})", R"([1, {"a": 2}])", R"("text")", "7",
      // not JSON
      "", " ", "{", "}", R"({"a"})", R"({"a": })", R"({"a": 1,})", R"({"a": 1 "b": 2})", "[1,]",
      "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1e]", "[1e+]", "[0x10]", "[NaN]", "[Infinity]",
      "[tru]", "[nul]", "[True]", R"(["a)", R"(["\x"])", R"(["\u12"])", R"(["\u12G4"])",
      "[\"tab\there\"]", "[\"line\nbreak\"]", "{} {}", "[1] x", R"({'a': 1})", "[1e400]",
      "[-1e400]", R"({"a" 1})", R"({1: 2})"};
  for (const std::string& text : texts) {
    const bool library_accepts = Table::accept(text);
    const auto parsed = parse_user_file_content(text);
    if (!library_accepts) {
      EXPECT_EQ(parsed.problem, ContentProblem::not_json) << text;
      continue;
    }
    const Table expected = Table::parse(text);
    if (!expected.is_object()) {
      EXPECT_EQ(parsed.problem, ContentProblem::not_an_object) << text;
      continue;
    }
    ASSERT_EQ(parsed.problem, ContentProblem::none) << text;
    EXPECT_EQ(parsed.table.dump(), expected.dump()) << text;
    EXPECT_EQ(parsed.table, expected) << text;
  }
}

TEST(JsonReader, DescribesWhereTheTextStopsBeingJson) {
  // Byte 8 is the closing brace; counting from 0, the comma before it sits at 7.
  EXPECT_EQ(parse_user_file_content(R"({"a": 1,})").description,
            "syntax error at byte 8: expected a member name in quotation marks");
}

// Past the first few members an object's names are found by hash; the rule stays the same.
TEST(JsonReader, LaterDuplicateWinsInALargeObjectToo) {
  std::string text = "{";
  // Forty distinct members, m0 to m39, followed by later values for m3, m30 and m0.
  for (int i = 0; i < 40; ++i) {
    text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  }
  text += R"("m3": "late", "m30": "later", "m0": "last"})";
  const auto parsed = parse_user_file_content(text);
  ASSERT_EQ(parsed.problem, ContentProblem::none);
  // Duplicates add no members, and m0 keeps first place while holding the value from the end of
  // the text.
  ASSERT_EQ(parsed.table.size(), 40u);
  EXPECT_EQ(parsed.table.begin().key(), "m0");
  EXPECT_EQ(parsed.table["m0"], "last");
  EXPECT_EQ(parsed.table["m3"], "late");
  EXPECT_EQ(parsed.table["m30"], "later");
  EXPECT_EQ(parsed.table["m39"], 39);
}

// A JSON integer has no size limit; the file gets back exactly the digits it held.
TEST(JsonReader, IntegersBeyond64BitsAreWrittenBackAsTheSameIntegers) {
  // The layout is what write_json_text produces, with four-space indents and no final line break,
  // so the last check can compare whole texts.
  const std::string text =
      "{\n"
      "    \"a\": 123456789012345678901234567890,\n"
      "    \"b\": -9223372036854775809,\n"
      "    \"c\": 18446744073709551616,\n"
      "    \"d\": 18446744073709551615,\n"
      "    \"e\": -9223372036854775808,\n"
      "    \"f\": [\n"
      "        100000000000000000000000000000000000000000000000000\n"
      "    ]\n"
      "}";
  const auto parsed = parse_user_file_content(text);
  ASSERT_EQ(parsed.problem, ContentProblem::none);
  // a, b and c fall outside both 64-bit ranges and are stored as big integers. d is the largest
  // unsigned 64-bit value and e the smallest signed one, so those two stay ordinary integers.
  EXPECT_TRUE(materials::is_big_integer(parsed.table["a"]));
  EXPECT_TRUE(materials::is_big_integer(parsed.table["b"]));
  EXPECT_TRUE(materials::is_big_integer(parsed.table["c"]));
  EXPECT_TRUE(parsed.table["d"].is_number_unsigned());
  EXPECT_TRUE(parsed.table["e"].is_number_integer());
  // number_text gives back the digits exactly, while big_integer_value only approximates, rounding
  // a to the nearest double.
  EXPECT_EQ(materials::number_text(parsed.table["b"]), "-9223372036854775809");
  EXPECT_DOUBLE_EQ(materials::big_integer_value(parsed.table["a"]), 1.2345678901234568e+29);
  EXPECT_EQ(write_json_text(parsed.table), text);
}

// A lone half of a UTF-16 pair is not a character, but JSON lets a \u escape name one; a file
// holding one still reads, and is written back with the same escape.
TEST(JsonReader, LoneSurrogateEscapesReadAndAreWrittenBack) {
  const std::string text =
      "{\n"
      "    \"\\ud800\": \"x\\udfffy\",\n"
      "    \"pair\": \"\\ud83d\\udd29\",\n"
      "    \"high then letter\": \"\\udbffA\",\n"
      "    \"low then high\": \"\\udc00\\ud800\"\n"
      "}";
  const auto parsed = parse_user_file_content(text);
  ASSERT_EQ(parsed.problem, ContentProblem::none);
  // The escaped lone surrogate reads as the byte sequence compared here, although the same raw
  // bytes in a file are refused as not_utf8 in the cases above. A proper pair reads as one
  // four-byte sequence, and a high half followed by a letter keeps both parts.
  EXPECT_EQ(parsed.table.begin().key(), "\xed\xa0\x80");
  EXPECT_EQ(parsed.table["pair"], "\xf0\x9f\x94\xa9");
  EXPECT_EQ(parsed.table["high then letter"],
            "\xed\xaf\xbf"
            "A");
  EXPECT_EQ(write_json_text(parsed.table), text);
}

// Member a holds depth nested arrays. The innermost array therefore sits inside depth containers:
// the object plus depth - 1 arrays.
std::string nested_arrays(std::size_t depth) {
  return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Reading takes exactly what writing gives: values inside up to 256 containers. Deeper is
// corrupted, however deep (a file nested 100,000 deep once overflowed the stack).
TEST(JsonReader, NestingDeeperThanASaveWritesIsCorrupted) {
  // The table is one container, "a"'s value a second; 255 more arrays put the innermost empty
  // array inside 256 containers.
  const auto deepest = parse_user_file_content(nested_arrays(256));
  ASSERT_EQ(deepest.problem, ContentProblem::none);
  // The writer accepts the deepest table the reader allows, so anything that was read can be
  // saved.
  EXPECT_NO_THROW(write_json_text(deepest.table));

  Table too_deep = deepest.table;
  Table* innermost = &too_deep["a"];
  // Follows element [0] down to the empty innermost array. Pushing an array into it places that
  // new array inside 257 containers.
  while (!innermost->empty()) {
    innermost = &(*innermost)[0];
  }
  innermost->push_back(Table::array());
  EXPECT_THROW(write_json_text(too_deep), std::invalid_argument);

  // Past 256 levels the reader refuses at any depth with the same description, and 100,000 levels
  // must fail cleanly rather than exhausting the stack.
  for (const std::size_t depth : {257, 5000, 100000}) {
    const auto parsed = parse_user_file_content(nested_arrays(depth));
    EXPECT_EQ(parsed.problem, ContentProblem::not_json) << depth;
    EXPECT_NE(parsed.description.find("nesting deeper than 256 levels"), std::string::npos)
        << parsed.description;
  }
  // The depth refusal covers nested objects as well as arrays, even when none of them is ever
  // closed.
  EXPECT_EQ(parse_user_file_content(std::string(100000, '{')).problem, ContentProblem::not_json);
}

}  // namespace
