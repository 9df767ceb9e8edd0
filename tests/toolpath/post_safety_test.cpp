// What the post refuses to put into a program: tool numbers the library does not give or the
// control cannot take, text that ends a comment or the program, values no machine can run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "gcode_reader.h"
#include "host/post/gcode_post.h"
#include "host/post/setup_sheet.h"
#include "host/post/tool_numbers.h"
#include "host/post/value_checks.h"
#include "sample_program.h"

namespace toolpath_test {
namespace {

using host::cam::toolpath::GenerationResult;
using host::post::numberTools;
using host::post::postProgram;
using host::post::PostSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// One drilled hole per tool, each tool a drill of its own diameter with the given number.
std::vector<GenerationResult> drillsNumbered(const std::vector<long long>& numbers) {
  std::vector<OperationData> ops;
  double x = 0.0;
  for (const long long number : numbers) {
    const double diameter = 4.0 + x / 20.0;
    ops.push_back(drillOperation(diameter, true, {face(x, 0, 10, 0, diameter)}, number));
    x += 20.0;
  }
  return generateAll(ops);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    result.push_back(line);
  }
  return result;
}

TEST(ToolNumbers, TheLibrarysNumberAndLengthOffsetArePosted) {
  std::vector<OperationData> ops = {drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)}, 5)};
  ops[0].tool->lengthOffset = 25;
  ops[0].tool->diameterOffset = 45;
  const std::string program = postProgram(generateAll(ops));
  EXPECT_THAT(program, HasSubstr("\nT5 M06\n"));
  EXPECT_THAT(program, ::testing::ContainsRegex("\nG43 H25 Z"));
  EXPECT_THAT(program, Not(HasSubstr("H5 ")));
}

// Every way a library's numbers can mislead a control: one problem naming the tool(s), and the
// post refuses.
TEST(ToolNumbers, NumbersAControlWouldMisreadAreProblems) {
  struct Case {
    std::vector<long long> numbers;
    std::vector<long long> lengthOffsets;  // 0: none given
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{5, 5},
       {0, 0},
       "T5 drill \u00f84.000 mm \"drill 4.000000\" and T5 drill \u00f85.000 mm "
       "\"drill 5.000000\" share tool number 5"},
      {{0},
       {0},
       "drill \u00f84.000 mm \"drill 4.000000\" has no tool number (needed: what the "
       "control accepts (1-99))"},
      {{100}, {0}, "tool number 100 is outside what the control accepts (1-99)"},
      {{2147483647}, {0}, "tool number 2147483647 is outside"},
      {{7}, {120}, "length offset H120 is outside what the control accepts (1-99)"},
      {{3, 4},
       {3, 3},
       "T3 drill \u00f84.000 mm \"drill 4.000000\" and T4 drill \u00f85.000 mm "
       "\"drill 5.000000\" share length offset H3"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.problem);
    auto results = drillsNumbered(test.numbers);
    for (std::size_t i = 0; i < results.size(); ++i) {
      results[i].toolpath->tool.lengthOffset = test.lengthOffsets[i];
    }
    const auto numbering = numberTools(results);
    ASSERT_THAT(numbering.problems, SizeIs(1));
    EXPECT_THAT(numbering.problems[0], HasSubstr(test.problem));
    EXPECT_THROW(postProgram(results), host::post::ToolNumberError);
  }
}

// Renumbering: the first of two tools keeps the shared number, tools with a problem take the
// lowest numbers no other tool uses, their H follows, and the header names each.
TEST(ToolNumbers, RenumberingGivesFreeNumbersAndNamesThemInTheHeader) {
  const auto results = drillsNumbered({2, 0, 1, 2, 150, 1});
  PostSettings settings;
  settings.renumberTools = true;
  const std::string program = postProgram(results, settings);
  const auto read = readProgram(program, 10.0);
  EXPECT_THAT(read.errors, IsEmpty()) << program;
  EXPECT_THAT(read.program.toolChanges, ElementsAre(2, 3, 1, 4, 5, 6));
  EXPECT_THAT(program,
              HasSubstr("(RENUMBERED: NO NUMBER - DRILL D5.000 - DRILL 5.000000 -> T3 H3)"));
  EXPECT_THAT(program,
              HasSubstr("(RENUMBERED: LIBRARY T2 - DRILL D7.000 - DRILL 7.000000 -> T4 H4)"));
  EXPECT_THAT(program, HasSubstr("(RENUMBERED: LIBRARY T150 - DRILL D8.000"));
  // The header comes before the first block that moves anything.
  EXPECT_LT(program.find("RENUMBERED"), program.find("G90 G17"));
  // The same program the next time.
  EXPECT_EQ(postProgram(results, settings), program);

  const std::string sheet =
      host::post::setupSheet("Setup1", results, numberTools(results, {}, true));
  EXPECT_THAT(sheet,
              HasSubstr("T4   drill           \u00f87.000 mm    drill 7.000000  (library T2, "
                        "renumbered)"));
}

TEST(ToolNumbers, ARangeWithoutFreeNumbersStaysAProblem) {
  const auto numbering = numberTools(drillsNumbered({1, 1, 1}), {1, 2, ""}, true);
  EXPECT_THAT(
      numbering.problems,
      ElementsAre(HasSubstr("no free tool number is left in 1-2 for T1 drill \u00f86.000")));
}

// Names built to break a program: every comment stays one comment on one line, the program has
// its two "%" only, no ";", and a strict reader accepts it.
TEST(ProgramText, NamesCannotEndACommentTheProgramOrABlock) {
  const std::vector<std::string> names = {
      "50% cobalt; (long) [flute]",       "line\nG00 X0 Y0 Z-50\r\n%",
      "\x1b[2Jescape and \x7f delete",    "MSG,look here",
      "bad utf-8 \xc3 \xff \xe2\x82 end", std::string(100000, ')'),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name.substr(0, 40)));
    std::vector<OperationData> ops = {spotOperation({face(0, 0, 10, 0, 6.8)})};
    ops[0].name = name;
    ops[0].tool->name = name;
    const std::string program = postProgram(generateAll(ops), {name, {}, false});
    const auto read = readProgram(program, 10.0);
    EXPECT_THAT(read.errors, IsEmpty()) << program;
    const auto blocks = lines(program);
    EXPECT_EQ(std::count(program.begin(), program.end(), '%'), 2);
    EXPECT_EQ(blocks.front(), "%");
    EXPECT_EQ(blocks.back(), "%");
    EXPECT_EQ(program.find(';'), std::string::npos);
    for (const std::string& block : blocks) {
      EXPECT_LE(block.size(), 140u);
      EXPECT_LE(std::count(block.begin(), block.end(), '('), 1) << block;
      EXPECT_EQ(std::count(block.begin(), block.end(), '('),
                std::count(block.begin(), block.end(), ')'))
          << block;
      EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](char c) {
        return c >= 0x20 && c < 0x7f;
      })) << block;
      EXPECT_EQ(block.find("(MSG"), std::string::npos) << block;
    }
  }
}

TEST(ProgramValues, AToolpathNoMachineCanRunIsLeftOutWithOneWarningPerTool) {
  std::vector<OperationData> ops = {spotOperation({face(0, 0, 10, 0, 6.8)}),
                                    spotOperation({face(20, 0, 10, 0, 6.8)}),
                                    drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)}, 2)};
  ops[0].tool->diameter = 0.001;
  ops[1].tool->diameter = 0.001;
  ops[0].spindleSpeed = ops[1].spindleSpeed = 55704230.0;
  std::vector<std::string> warnings;
  const auto kept = host::post::withoutImplausibleValues(generateAll(ops), warnings);
  EXPECT_THAT(warnings, ElementsAre("T1 spot drill \u00f80.001 mm \"spot drill 10.000000\" left "
                                    "out: spindle speed S55704230 is beyond what any machine runs "
                                    "(at most 100000 rpm)"));
  EXPECT_FALSE(kept[0].ok());
  EXPECT_FALSE(kept[1].ok());
  EXPECT_TRUE(kept[2].ok());
  const std::string program = postProgram(kept);
  EXPECT_THAT(program, HasSubstr("(NOT POSTED: CENTER DRILL <NORMAL HOLES> - TOOL T1 SPOT DRILL"));
  EXPECT_THAT(program, Not(HasSubstr("\nS55704230")));
  EXPECT_THAT(program, Not(HasSubstr("T1 M06")));

  // Feeds and coordinates are held to the same sense.
  const auto farAway = generateAll({drillOperation(6.8, true, {face(5e7, 0, 10, 0, 6.8)})});
  EXPECT_THAT(host::post::implausibleValue(*farAway[0].toolpath),
              HasSubstr("coordinate 50000000 mm lies beyond any machine's travel"));
  auto stopped = *generateAll({drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)})})[0].toolpath;
  stopped.cycle->feed = 0.0;
  EXPECT_THAT(host::post::implausibleValue(stopped),
              HasSubstr("feed F0.000 does not move the tool"));
  stopped.cycle->feed = 2e5;
  EXPECT_THAT(host::post::implausibleValue(stopped),
              HasSubstr("feed F200000 is beyond what any machine runs (at most 100000 mm/min)"));
}

// A sheet of hostile names: control characters escaped, names cut, columns no wider than the
// cap however long a name is.
TEST(SetupSheetText, NamesAreEscapedCutAndColumnsCapped) {
  std::vector<OperationData> ops = {spotOperation({face(0, 0, 10, 0, 6.8)}),
                                    drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)}, 2)};
  ops[0].name = std::string(5'000'000, 'N');
  ops[0].tool->name = "red\x1b[31m\nnext line";
  const std::string sheet = host::post::setupSheet("Setup\x07", generateAll(ops));
  EXPECT_LT(sheet.size(), 2000u);
  EXPECT_THAT(sheet, HasSubstr("Setup Sheet: Setup\\x07\n"));
  EXPECT_THAT(sheet, HasSubstr("red\\x1b[31m\\nnext line\n"));
  EXPECT_EQ(sheet.find('\x1b'), std::string::npos);
  // The short operation name is padded to the cap, not to the long one's width.
  EXPECT_THAT(sheet, ::testing::ContainsRegex("\n  Drill .{1,40}T2 "));
}

}  // namespace
}  // namespace toolpath_test
