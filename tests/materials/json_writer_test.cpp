/*
 * Pins down the text write_json_text produces for a Table: four-space indentation, one member or
 * element per line, empty containers written inline, member order kept and no final line break.
 * Numbers are written as number text rather than in the library's dump form. Every non-ASCII
 * character is escaped, so the output is plain ASCII. Values that JSON cannot hold make the call
 * throw std::invalid_argument before any text is returned. The last test parses the output back
 * with Table::parse and requires the same table.
 */
#include "json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "materials/material_db.h"

namespace {

using materials::Table;
using materials::detail::write_json_text;

// A record as the material editor saves it: fixed member order, reals everywhere.
TEST(JsonWriter, WritesAnEditorRecordWithOneMemberOrElementPerLine) {
  Table table = Table::object();
  // Reals throughout, as the editor stores them, so Vc is written as 20.0. Each tier is an array
  // with each number on its own line.
  table["My Steel"]["Drilling"] = {{"Vc", 20.0},
                                   {"fn_tiers", Table::array({{2.0, 0.03}, {4.0, 0.06}})}};
  table["My Steel"]["Tapping"] = {{"Vc", 10.0}, {"fn_is_pitch", true}};
  table["My Steel"]["Milling"] = {{"Vc", 150.0}, {"fz", 0.08}};

  EXPECT_EQ(write_json_text(table),
            "{\n"
            "    \"My Steel\": {\n"
            "        \"Drilling\": {\n"
            "            \"Vc\": 20.0,\n"
            "            \"fn_tiers\": [\n"
            "                [\n"
            "                    2.0,\n"
            "                    0.03\n"
            "                ],\n"
            "                [\n"
            "                    4.0,\n"
            "                    0.06\n"
            "                ]\n"
            "            ]\n"
            "        },\n"
            "        \"Tapping\": {\n"
            "            \"Vc\": 10.0,\n"
            "            \"fn_is_pitch\": true\n"
            "        },\n"
            "        \"Milling\": {\n"
            "            \"Vc\": 150.0,\n"
            "            \"fz\": 0.08\n"
            "        }\n"
            "    }\n"
            "}");
}

TEST(JsonWriter, WritesEmptiesInPlaceAndKeepsKeyOrderAndOtherKinds) {
  // An empty top object is just the two characters {} with no line break inside.
  EXPECT_EQ(write_json_text(Table::object()), "{}");
  const Table table = Table::parse(
      R"({"z": {}, "a": [], "m": {"n": null, "t": false, "i": -3, "u": 18446744073709551615}})");
  EXPECT_EQ(write_json_text(table),
            "{\n"
            "    \"z\": {},\n"
            "    \"a\": [],\n"
            "    \"m\": {\n"
            "        \"n\": null,\n"
            "        \"t\": false,\n"
            "        \"i\": -3,\n"
            "        \"u\": 18446744073709551615\n"
            "    }\n"
            "}");
}

// The JSON library's own dump writes 1e15 as 1e+15; the file carries number text, in which
// the exponent form starts at 1e16.
TEST(JsonWriter, WritesNumbersAsNumberText) {
  // 1e15 is written in full with .0, and 1e16 switches to exponent form. The integer 2 keeps no
  // point, and 254.66666666666666 keeps all its digits.
  const Table table = {{"a", 1e15}, {"b", 1e16}, {"c", 1e-05}, {"d", 2}, {"e", 254.66666666666666}};
  EXPECT_EQ(write_json_text(table),
            "{\n"
            "    \"a\": 1000000000000000.0,\n"
            "    \"b\": 1e+16,\n"
            "    \"c\": 1e-05,\n"
            "    \"d\": 2,\n"
            "    \"e\": 254.66666666666666\n"
            "}");
}

struct EscapeCase {
  const char* name;
  std::string text;     // UTF-8
  std::string escaped;  // as it stands in the file, quotes included
};

void PrintTo(const EscapeCase& escape_case, std::ostream* out) {
  *out << escape_case.name;
}

class JsonWriterEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonWriterEscapes, WritesPlainAsciiOnly) {
  // The same text serves as both member name and value, so both escaping paths are checked against
  // one expected string.
  const Table table = {{GetParam().text, GetParam().text}};
  const std::string& escaped = GetParam().escaped;
  EXPECT_EQ(write_json_text(table), "{\n    " + escaped + ": " + escaped + "\n}");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriterEscapes,
    ::testing::Values(
        EscapeCase{"printable", " ~Az09!", R"(" ~Az09!")"},
        EscapeCase{"quote_and_backslash", R"(a"b\c)", R"("a\"b\\c")"},
        EscapeCase{"short_escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        EscapeCase{"other_controls", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        EscapeCase{"delete", "\x7f", R"("\u007f")"},
        EscapeCase{"latin", "Acier inoxydable \xc3\xa9", R"("Acier inoxydable \u00e9")"},
        EscapeCase{"cjk", "\xe9\x8b\xbc", R"("\u92fc")"},
        EscapeCase{"last_of_bmp", "\xef\xbf\xbf", R"("\uffff")"},
        EscapeCase{"beyond_bmp", "\xf0\x9f\x94\xa9", R"("\ud83d\udd29")"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// What JSON cannot hold is refused as a whole, before anything would reach a file.
TEST(JsonWriter, RefusesNonFiniteRealsAndTextThatIsNotUtf8) {
  const Table infinite_tier = {
      {"Mat", {{"Drilling", {{"fn_tiers", {{2.0, std::numeric_limits<double>::infinity()}}}}}}}};
  try {
    write_json_text(infinite_tier);
    FAIL() << "an infinite feed was written";
  } catch (const std::invalid_argument& failure) {
    // The message gives the offending number's text and its path: member names in quotes and array
    // indices in brackets, joined by " > ".
    EXPECT_STREQ(failure.what(),
                 "the number inf cannot be stored in JSON "
                 "(at \"Mat\" > \"Drilling\" > \"fn_tiers\" > [0] > [1])");
  }
  EXPECT_THROW(write_json_text({{"a", std::numeric_limits<double>::quiet_NaN()}}),
               std::invalid_argument);
  // A member name that is not valid UTF-8 is refused just as a bad value is.
  EXPECT_THROW(write_json_text({{"bad \xff name", 1}}), std::invalid_argument);
}

// Whatever is written reads back as the same table, kinds of numbers included.
TEST(JsonWriter, ReadsBackAsTheSameTable) {
  const Table table = Table::parse(
      R"({"b": {"x": [[2, 0.03], [4.0, 1e-07]], "s": "\u00e9\ud83d\udd29"}, "a": {"y": 1e300}})");
  // Comparing dump() as well as == shows that integer 2 and real 4.0 keep their kinds through
  // writing and reading.
  const Table read_back = Table::parse(write_json_text(table));
  EXPECT_EQ(read_back, table);
  EXPECT_EQ(read_back.dump(), table.dump());
}

}  // namespace
