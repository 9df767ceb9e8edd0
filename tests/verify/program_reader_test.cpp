// Programs read into the moves a machine makes: cycles expanded, arcs, modes and units.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "host/cam/verify/program_reader.h"

namespace verify_test {
namespace {

namespace verify = host::cam::verify;
using verify::MotionKind;

struct Expected {
  MotionKind kind;
  double x, y, z;
};

void expectMotions(const verify::ReadProgram& read, const std::vector<Expected>& expected) {
  ASSERT_EQ(read.motions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("motion " + std::to_string(i));
    EXPECT_EQ(read.motions[i].kind, expected[i].kind);
    EXPECT_NEAR(read.motions[i].to.x, expected[i].x, 1e-9);
    EXPECT_NEAR(read.motions[i].to.y, expected[i].y, 1e-9);
    EXPECT_NEAR(read.motions[i].to.z, expected[i].z, 1e-9);
    if (i > 0 && std::isfinite(read.motions[i].from.z)) {
      EXPECT_EQ(read.motions[i].from.z, read.motions[i - 1].to.z);
    }
  }
}

TEST(ProgramReader, ACannedCycleAsThisProjectPostsIt) {
  const auto read = verify::readProgram(
      "%\nO1001 (PART)\n(UNITS MM - WORK OFFSET G54)\nG90 G17 G21 G40 G49 G80 G94\nG53 G00 Z0.\n"
      "(Spot - T1 spot drill D10.000)\nT1 M06\nS5000 M03\nG00 G54 X10. Y5.\nG43 H1 Z15.\nM08\n"
      "G99 G81 X10. Y5. Z-1. R5. F100.\nX20. Y5.\nG80\nG00 Z15.\nM09\nM05\nG53 G00 Z0.\n"
      "(Drill - T2 drill D6.000)\nT2 M06\nS3000 M03\nG00 G54 X20. Y5.\nG43 H2 Z15.\n"
      "G98 G83 X20. Y5. Z-12. R5. Q3. F200.\nG80\nM05\nG53 G00 Z0.\nM30\n%\n");

  EXPECT_THAT(read.problems, ::testing::IsEmpty());
  ASSERT_EQ(read.operations.size(), 2u);
  EXPECT_EQ(read.operations[0].label, "Spot - T1 spot drill D10.000");
  EXPECT_EQ(read.operations[0].tool, 1);
  EXPECT_EQ(read.operations[1].tool, 2);
  expectMotions(read, {{MotionKind::Rapid, 10, 5, 15},  // down from home, G43
                       {MotionKind::Rapid, 10, 5, 15},  // cycle: across at the start height
                       {MotionKind::Rapid, 10, 5, 5},   // to R
                       {MotionKind::Feed, 10, 5, -1},   // into the hole
                       {MotionKind::Rapid, 10, 5, 5},   // G99: back to R
                       {MotionKind::Rapid, 20, 5, 5},
                       {MotionKind::Rapid, 20, 5, 5},
                       {MotionKind::Feed, 20, 5, -1},
                       {MotionKind::Rapid, 20, 5, 5},
                       {MotionKind::Rapid, 20, 5, 15},  // G00 Z15.
                       {MotionKind::Rapid, 20, 5, 15},  // T2: down from home
                       {MotionKind::Rapid, 20, 5, 15},
                       {MotionKind::Rapid, 20, 5, 5},
                       {MotionKind::Feed, 20, 5, -12},
                       {MotionKind::Rapid, 20, 5, 15}});  // G98: back to the start height
  EXPECT_EQ(read.motions[3].operation, 0u);
  EXPECT_EQ(read.motions[13].operation, 1u);
  EXPECT_EQ(read.motions[3].line, 12);
}

TEST(ProgramReader, ArcsIncrementalMovesAndInches) {
  const auto read = verify::readProgram(
      "T5 M6\nG0 X0 Y0 Z5 ; LinuxCNC-style comment\nG1 Z0 F100\nG3 X10 Y0 I5 J0 Z-1\n"
      "G2 X0 Y0 R5\nG91 G1 X1 Y1\nG90 G20 G0 X1 Y0\nG21 G18 G2 X0 Z0 I1\n");

  ASSERT_EQ(read.operations.size(), 1u);
  EXPECT_EQ(read.operations[0].label, "T5");
  ASSERT_EQ(read.motions.size(), 7u);
  EXPECT_EQ(read.motions[2].kind, MotionKind::ArcCCW);
  EXPECT_NEAR(read.motions[2].centre.x, 5.0, 1e-9);
  EXPECT_NEAR(read.motions[2].to.z, -1.0, 1e-9);
  // R5 from (10, 0) to (0, 0) clockwise: the centre halfway.
  EXPECT_EQ(read.motions[3].kind, MotionKind::ArcCW);
  EXPECT_NEAR(read.motions[3].centre.x, 5.0, 1e-9);
  EXPECT_NEAR(read.motions[3].centre.y, 0.0, 1e-9);
  EXPECT_NEAR(read.motions[4].to.x, 1.0, 1e-9);
  EXPECT_NEAR(read.motions[4].to.y, 1.0, 1e-9);
  EXPECT_NEAR(read.motions[5].to.x, 25.4, 1e-9);
  // The XZ arc is not followed, and says so.
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_THAT(read.problems[0], ::testing::StartsWith("line 8: arcs outside the XY plane"));
}

}  // namespace
}  // namespace verify_test
