#include "json_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using materials::detail::ContentProblem;
using materials::detail::parse_user_file_content;

TEST(JsonReader, KeepsFileOrderAndTellsIntegersFromReals) {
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
  EXPECT_TRUE(parsed.table.is_object());
  EXPECT_TRUE(parsed.table.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderProblems,
    ::testing::Values(
        ContentCase{"array", "[]", ContentProblem::not_an_object},
        ContentCase{"string", R"("text")", ContentProblem::not_an_object},
        ContentCase{"null", "null", ContentProblem::not_an_object},
        ContentCase{"empty", "", ContentProblem::not_json},
        ContentCase{"truncated", R"({"A": {"Vc": 1})", ContentProblem::not_json},
        ContentCase{"byte_order_mark", "\xef\xbb\xbf{}", ContentProblem::not_json},
        ContentCase{"trailing_comma", R"({"A": 1,})", ContentProblem::not_json},
        ContentCase{"not_a_number_word", R"({"A": NaN})", ContentProblem::not_json},
        ContentCase{"real_out_of_range", R"({"A": 1e400})", ContentProblem::not_json},
        ContentCase{"lone_surrogate_escape", R"({"A": "\ud800"})", ContentProblem::not_json},
        ContentCase{"bad_byte_in_string", "{\"A\xff\": 1}", ContentProblem::not_utf8},
        ContentCase{"bad_byte_outside_string", "{} \xc3", ContentProblem::not_utf8},
        ContentCase{"encoded_surrogate", "{\"\xed\xa0\x80\": 1}", ContentProblem::not_utf8},
        ContentCase{"overlong_slash", "{\"\xc0\xaf\": 1}", ContentProblem::not_utf8},
        ContentCase{"latin1_text", "{\"Acier \xe9\": 1}", ContentProblem::not_utf8}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(JsonReader, DescribesTheFirstBadByte) {
  EXPECT_EQ(parse_user_file_content("{\"ab\xff\": 1}").description,
            "ill-formed UTF-8 sequence at byte position 4 (byte 0xff)");
}

}  // namespace
