#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>

#include "gcode_reader.h"
#include "host/post/gcode_number.h"
#include "host/post/gcode_post.h"
#include "sample_program.h"

namespace toolpath_test {
namespace {

using host::post::fixedNumber;
using host::post::postProgram;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class PostedSample : public ::testing::Test {
 protected:
  void SetUp() override {
    results_ = generateAll(sampleOperations());
    host::post::PostSettings settings{"Plate", {}};
    settings.machine.programNumber = 4711;
    program_ = postProgram(results_, settings);
    read_ = readProgram(program_, 10.0);
  }
  std::vector<host::cam::toolpath::GenerationResult> results_;
  std::string program_;
  ReadResult read_;
};

TEST_F(PostedSample, StrictReaderAcceptsTheProgram) {
  EXPECT_THAT(read_.errors, IsEmpty()) << program_;
  EXPECT_EQ(read_.program.programNumber, 4711);
  EXPECT_EQ(read_.program.cycleBlocks, read_.program.cycleCancels);
  EXPECT_EQ(read_.program.cycleBlocks, 6);
}

TEST_F(PostedSample, EveryHoleIsDrilledOnceAtItsPositionAndDepth) {
  // The 6.6 mm drill: three through holes, bottom + tip + 0.5 mm break-through.
  const double tip = 3.3 / std::tan(59.0 * std::numbers::pi / 180.0);
  std::vector<DrilledHole> drill66;
  for (const auto& hole : read_.program.drilled) {
    if (hole.tool == 2)
      drill66.push_back(hole);
  }
  ASSERT_EQ(drill66.size(), 3u);
  std::vector<std::pair<double, double>> positions;
  for (const auto& hole : drill66) {
    EXPECT_EQ(hole.cycle, 83);
    EXPECT_NEAR(hole.z, -tip - 0.5, 1e-3);
    EXPECT_NEAR(hole.feed, 120.0, 0.05);
    // 1200 rpm on 6.6 mm is 25 m/min, a steel's speed: the host pecks half the diameter.
    EXPECT_NEAR(*hole.q, 3.3, 1e-3);
    positions.emplace_back(hole.x, hole.y);
  }
  std::sort(positions.begin(), positions.end());
  EXPECT_THAT(positions,
              ElementsAre(std::pair(10.0, 10.0), std::pair(40.0, 10.0), std::pair(70.0, 10.0)));
  // Spot drilling of the normal holes: the counterbore's two faces are one hole, 1 mm deep.
  int spots = 0;
  for (const auto& hole : read_.program.drilled) {
    if (hole.tool == 1 && hole.cycle == 81) {
      ++spots;
      EXPECT_NEAR(hole.z, 9.0, 1e-9);
    }
  }
  EXPECT_EQ(spots, 3 + 3);
}

TEST_F(PostedSample, TapsFeedOnePitchPerTurnWithTheSpindleForward) {
  int taps = 0;
  for (const auto& hole : read_.program.drilled) {
    if (hole.cycle != 84)
      continue;
    ++taps;
    EXPECT_NEAR(hole.feed, hole.spindle * 1.25, 0.05);
    // The sample's faces do not say the holes come out below: the tap stops a pitch short.
    EXPECT_NEAR(hole.z, 1.25, 1e-9);
  }
  EXPECT_EQ(taps, 2);
}

TEST_F(PostedSample, ThreadHelixAndBoreReadBackFromTheProgram) {
  int threadTurns = 0;
  for (const auto& arc : read_.program.arcs) {
    if (arc.tool != 4 || std::abs(arc.centreX - 70.0) > 1e-6 ||
        std::abs(arc.centreY - 40.0) > 1e-6) {
      continue;
    }
    EXPECT_TRUE(arc.counterClockwise);
    const double r = std::hypot(arc.to.x - 70.0, arc.to.y - 40.0);
    EXPECT_TRUE(std::abs(r - 1.2) < 1e-3 || std::abs(r - 1.5) < 1e-3) << r;
    EXPECT_NEAR(arc.to.z - arc.from.z, 0.625, 1e-3);
    ++threadTurns;
  }
  EXPECT_EQ(threadTurns, 2 * 2 * 8);  // two passes of 8 turns

  std::vector<double> boreRadii;
  for (const auto& arc : read_.program.arcs) {
    if (arc.tool == 5 && std::abs(arc.centreX - 70.0) < 1e-6 &&
        std::abs(arc.centreY - 10.0) < 1e-6) {
      boreRadii.push_back(std::hypot(arc.to.x - 70.0, arc.to.y - 10.0));
    }
  }
  ASSERT_FALSE(boreRadii.empty());
  EXPECT_NEAR(boreRadii.front(), 3.8, 1e-3);  // roughing leaves 0.2 mm
  EXPECT_NEAR(boreRadii.back(), 4.0, 1e-3);   // finishing to size
}

TEST_F(PostedSample, OneToolChangePerRunOfOperationsOnTheSameTool) {
  // Spot(1), drill(2), spot(1), drill(7), tap(3), thread mill(4), two bores on one end mill
  // (5), chamfer with the spot drill (1).
  EXPECT_THAT(read_.program.toolChanges, ElementsAre(1, 2, 1, 7, 3, 4, 5, 1));
}

TEST_F(PostedSample, OperationInErrorIsNamedButGetsNoGCode) {
  EXPECT_FALSE(results_[2].ok());
  EXPECT_THAT(program_, HasSubstr("(NOT POSTED: DRILL TOO WIDE - THE TOOL <"));
  for (const auto& hole : read_.program.drilled) {
    EXPECT_NE(hole.tool, 6);
  }
  EXPECT_THAT(program_, Not(HasSubstr("T6 ")));
  // Comments carry each operation's name and tool in a form the control reads.
  EXPECT_THAT(program_, HasSubstr("(CHAMFER <G82> DIA10.00 MM - T1 SPOT DRILL D10.000"));
}

TEST(GCodeNumbers, FixedPrecisionAndNeverAnExponent) {
  EXPECT_EQ(fixedNumber(1e-9, 3), "0.000");
  EXPECT_EQ(fixedNumber(-1e-9, 3), "0.000");
  EXPECT_EQ(fixedNumber(-2.0004, 3), "-2.000");
  EXPECT_EQ(fixedNumber(1e17, 1), "100000000000000000.0");
  EXPECT_EQ(fixedNumber(2.5, 0), "2");
  EXPECT_THROW(fixedNumber(std::nan(""), 3), std::invalid_argument);

  // A toolpath far from the origin and with tiny offsets still posts plain numbers.
  std::vector<OperationData> ops = {
      drillOperation(6.8, true, {face(1e-12, 123456.789, 10, 0, 6.8)})};
  const std::string program = postProgram(generateAll(ops));
  EXPECT_FALSE(std::regex_search(program, std::regex("[0-9.][eE][-+0-9]")));
  EXPECT_THAT(readProgram(program, 10.0).errors, IsEmpty()) << program;
}

TEST(GCodePost, ProgramWithoutAnyToolpathIsStillAValidEmptyProgram) {
  std::vector<OperationData> ops = {drillOperation(6.8, true, {})};
  const std::string program = postProgram(generateAll(ops));
  const auto read = readProgram(program, 10.0);
  EXPECT_THAT(read.errors, IsEmpty()) << program;
  EXPECT_TRUE(read.program.toolChanges.empty());
}

TEST(GCodePost, ToolsWithoutOrWithClashingNumbersGetFreeNumbers) {
  std::vector<OperationData> ops = {drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)}, 0),
                                    drillOperation(5.0, true, {face(20, 0, 10, 0, 5.0)}, 1),
                                    drillOperation(4.0, true, {face(40, 0, 10, 0, 4.0)}, 1)};
  const auto read = readProgram(postProgram(generateAll(ops)), 10.0);
  EXPECT_THAT(read.errors, IsEmpty());
  EXPECT_THAT(read.program.toolChanges, ElementsAre(2, 1, 3));
}

TEST(GCodePost, CommentsSpellSignsOutInPlainCapitals) {
  std::vector<OperationData> ops = {spotOperation({face(0, 0, 10, 0, 6.8)})};
  ops[0].name = "Center Drill (Normal Holes) \u2300";
  ops[0].tool->name = "Spot drill 10 mm 90\u00b0 \u00d8";
  const std::string program = postProgram(generateAll(ops));
  EXPECT_THAT(program, HasSubstr("(CENTER DRILL <NORMAL HOLES> DIA - T1 SPOT DRILL D10.000 - "
                                 "SPOT DRILL 10 MM 90 DEG DIA)"));
  EXPECT_THAT(readProgram(program, 10.0).errors, IsEmpty()) << program;
}

}  // namespace
}  // namespace toolpath_test
