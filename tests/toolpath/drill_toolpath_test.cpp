#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/cam/toolpath/generate.h"
#include "operation_fixture.h"

namespace toolpath_test {
namespace {

using host::cam::toolpath::CycleKind;
using host::cam::toolpath::generateToolpath;
using host::cam::toolpath::MachiningKind;
using ::testing::HasSubstr;

double tipOf(double diameter, double angle) {
  return diameter / 2.0 / std::tan(angle / 2.0 * std::numbers::pi / 180.0);
}

struct DepthCase {
  const char* name;
  OperationData operation;
  double expectedZ;
  MachiningKind kind;
};

// A 10 mm plate, top at z = 10: the depth each height mode gives the cycle.
TEST(DrillToolpath, CycleDepthFollowsTheHeightMode) {
  OperationData throughBreak = drillOperation(6.8, true, {face(20, 20, 10, 0, 6.8)});
  throughBreak.breakThroughDepth = 0.5;
  OperationData chamfer = spotOperation({face(5, 5, 10, 0, 6.6)});
  chamfer.cycleType = "counter-boring";
  chamfer.dwellingPeriod = 2.0;
  chamfer.bottomHeight = {"to chamfer width", 0.0};
  chamfer.toChamferWidth = 0.1;
  OperationData wideChamfer = chamfer;
  wideChamfer.faces = {face(5, 5, 10, 0, 10.0)};

  const DepthCase cases[] = {
      {"through: bottom + tip + break-through", throughBreak, 0.0 - tipOf(6.8, 118.0) - 0.5,
       MachiningKind::Drill},
      {"through without break-through", drillOperation(6.8, true, {face(20, 20, 10, 0, 6.8)}),
       -tipOf(6.8, 118.0), MachiningKind::Drill},
      {"blind: the bottom", drillOperation(8.0, false, {face(20, 20, 10, 4, 8.0)}), 4.0,
       MachiningKind::Drill},
      {"spot: 1 mm below the top", spotOperation({face(20, 20, 10, 0, 6.8)}), 9.0,
       MachiningKind::SpotDrill},
      // 90 degree spot drill: a chamfer 0.1 mm wide on a 6.6 mm hole is 3.4 mm deep.
      {"chamfer 0.1 mm wide", chamfer, 10.0 - 3.4, MachiningKind::Chamfer},
      // As wide as the tool: cut as wide as the 10 mm spot drill can.
      {"chamfer as wide as the tool", wideChamfer, 10.0 - 5.0, MachiningKind::Chamfer},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = generateToolpath(c.operation);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_TRUE(result.toolpath->cycle);
    ASSERT_EQ(result.toolpath->cycle->points.size(), 1u);
    EXPECT_NEAR(result.toolpath->cycle->points[0].z, c.expectedZ, 1e-9);
    EXPECT_EQ(result.toolpath->kind, c.kind);
    EXPECT_GT(result.toolpath->cycle->retractZ, 10.0);
    EXPECT_GT(result.toolpath->clearanceZ, result.toolpath->cycle->retractZ - 1e-9);
  }
}

TEST(DrillToolpath, CycleTypesGiveTheirCycleWithPeckDwellAndFeed) {
  OperationData op = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  op.useFeedPerRevolution = true;
  op.feedPerRevolution = 0.1;
  op.peckingDepth = 2.0;
  auto deep = generateToolpath(op);
  ASSERT_TRUE(deep.ok());
  EXPECT_EQ(deep.toolpath->cycle->kind, CycleKind::DeepDrilling);
  EXPECT_DOUBLE_EQ(deep.toolpath->cycle->peck, 2.0);
  EXPECT_DOUBLE_EQ(deep.toolpath->cycle->feed, 1200.0 * 0.1);

  op.cycleType = "chip-breaking";
  EXPECT_EQ(generateToolpath(op).toolpath->cycle->kind, CycleKind::ChipBreaking);
  op.cycleType = "counter-boring";
  op.dwellingPeriod = 2.0;
  auto counterBoring = generateToolpath(op);
  EXPECT_EQ(counterBoring.toolpath->cycle->kind, CycleKind::CounterBoring);
  EXPECT_DOUBLE_EQ(counterBoring.toolpath->cycle->dwell, 2.0);
  op.cycleType = "drilling";
  op.useFeedPerRevolution = false;
  auto plain = generateToolpath(op);
  EXPECT_EQ(plain.toolpath->cycle->kind, CycleKind::Drilling);
  EXPECT_DOUBLE_EQ(plain.toolpath->cycle->feed, 120.0);
}

// Without a peck depth of the operation's own, the drill pecks by a share of its diameter that
// follows the material, read from the cutting speed the operation runs at.
TEST(DrillToolpath, HostPeckDepthFollowsTheDrillAndTheMaterial) {
  struct Case {
    const char* name;
    double diameter;
    double cuttingSpeed;  // m/min
    double peck;
  };
  const Case cases[] = {
      {"10 mm in aluminium (175 m/min)", 10.0, 175.0, 10.0},
      {"10 mm in brass (80 m/min)", 10.0, 80.0, 7.5},
      {"10 mm in low carbon steel (20 m/min)", 10.0, 20.0, 5.0},
      {"10 mm in tool steel (7 m/min)", 10.0, 7.0, 3.0},
      {"4 mm in aluminium: three quarters", 4.0, 175.0, 3.0},
      {"2 mm in aluminium: half", 2.0, 175.0, 1.0},
      {"0.3 mm in tool steel: never below 0.1 mm", 0.3, 7.0, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationData op = drillOperation(c.diameter, true, {face(0, 0, 30, 0, c.diameter)});
    op.spindleSpeed = c.cuttingSpeed * 1000.0 / (std::numbers::pi * c.diameter);
    const auto result = generateToolpath(op);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_DOUBLE_EQ(result.toolpath->cycle->peck, c.peck);
  }
}

// A tap stops short of a blind hole's drill point and runs its chamfer out of a through hole;
// a bottom offset of the operation's own still counts on top.
TEST(DrillToolpath, TapDepthLeavesRoomInBlindHolesAndPassesThroughHoles) {
  HoleSegment through = face(0, 0, 10, 0, 6.8);
  through.opensBelow = true;
  const HoleSegment blind = face(30, 0, 10, 2, 6.8);
  OperationData op = tapOperation(8.0, 1.25, {through, blind});
  auto result = generateToolpath(op);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.toolpath->cycle->points.size(), 2u);
  for (const auto& point : result.toolpath->cycle->points) {
    EXPECT_DOUBLE_EQ(point.z, point.at.x == 0.0 ? -3.0 * 1.25 : 2.0 + 1.25);
  }

  op = tapOperation(3.0, 0.5, {face(0, 0, 10, 4, 2.5)});
  op.bottomHeight.offset = 0.5;
  result = generateToolpath(op);
  ASSERT_TRUE(result.ok()) << result.error;
  // Fine pitches keep at least half a millimetre.
  EXPECT_DOUBLE_EQ(result.toolpath->cycle->points[0].z, 4.0 + 0.5 + 0.5);
}

TEST(DrillToolpath, TapFeedIsSpindleSpeedTimesPitchAndLeftTapsRunBackwards) {
  // A tap is wider than its tap-drill hole; that is no error.
  OperationData right = tapOperation(8.0, 1.25, {face(0, 0, 10, 0, 6.8), face(30, 0, 10, 0, 6.8)});
  right.feedPlunge = 999.0;  // what the cutting data say does not count for a tap
  const auto rightResult = generateToolpath(right);
  ASSERT_TRUE(rightResult.ok()) << rightResult.error;
  EXPECT_EQ(rightResult.toolpath->cycle->kind, CycleKind::RightTapping);
  EXPECT_DOUBLE_EQ(rightResult.toolpath->cycle->feed, 400.0 * 1.25);
  EXPECT_TRUE(rightResult.toolpath->spindleClockwise);
  EXPECT_EQ(rightResult.toolpath->kind, MachiningKind::Tap);

  OperationData left = right;
  left.cycleType = "left-tapping";
  left.threadPitch = 0.0;  // falls back on the tap's own pitch
  const auto leftResult = generateToolpath(left);
  ASSERT_TRUE(leftResult.ok());
  EXPECT_EQ(leftResult.toolpath->cycle->kind, CycleKind::LeftTapping);
  EXPECT_FALSE(leftResult.toolpath->spindleClockwise);
  EXPECT_DOUBLE_EQ(leftResult.toolpath->cycle->feed, 400.0 * 1.25);
}

TEST(DrillToolpath, SegmentsOfOneHoleMergeIntoOneCyclePointOnlyWhenAsked) {
  // A counterbore: 11 mm down 4 mm, then 6.6 mm through; and a plain hole beside it.
  const std::vector<HoleSegment> faces = {face(0, 0, 10, 6, 11.0), face(0, 0, 6, 0, 6.6),
                                          face(25, 0, 10, 0, 6.6)};
  OperationData merged = spotOperation(faces);
  const auto mergedResult = generateToolpath(merged);
  ASSERT_TRUE(mergedResult.ok());
  ASSERT_EQ(mergedResult.toolpath->cycle->points.size(), 2u);
  for (const auto& point : mergedResult.toolpath->cycle->points) {
    EXPECT_DOUBLE_EQ(point.z, 9.0);
  }
  EXPECT_DOUBLE_EQ(mergedResult.toolpath->holes[0].radius + mergedResult.toolpath->holes[1].radius,
                   5.5 + 3.3);

  OperationData apart = merged;
  apart.autoMergeHoleSegments = false;
  const auto apartResult = generateToolpath(apart);
  ASSERT_TRUE(apartResult.ok());
  EXPECT_EQ(apartResult.toolpath->cycle->points.size(), 3u);
}

TEST(DrillToolpath, OperationsTheHostCannotMachineGetAReasonAndNoToolpath) {
  struct Case {
    const char* name;
    OperationData operation;
    const char* reason;
  };
  OperationData noTool = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  noTool.tool.reset();
  OperationData noFaces = drillOperation(6.8, true, {});
  OperationData tooLarge = drillOperation(8.0, true, {face(0, 0, 10, 0, 6.8)});
  OperationData badCycle = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  badCycle.cycleType = "boring";
  OperationData noPitch = tapOperation(8.0, 0.0, {face(0, 0, 10, 0, 6.8)});
  OperationData noSpeed = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  noSpeed.spindleSpeed = 0.0;
  OperationData noFeed = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  noFeed.feedPlunge = 0.0;
  OperationData tilted = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  tilted.faces[0].direction = {0.0, 0.5, 0.866};
  OperationData aboveRetract = spotOperation({face(0, 0, 10, 0, 6.8)});
  aboveRetract.bottomHeight = {"from hole top", 20.0};
  OperationData unknownMode = drillOperation(6.8, true, {face(0, 0, 10, 0, 6.8)});
  unknownMode.bottomHeight.mode = "from stock bottom";

  const Case cases[] = {
      {"no tool", noTool, "no tool"},
      {"no faces", noFaces, "No hole faces"},
      {"drill larger than the hole", tooLarge, "larger than the hole"},
      {"unknown cycle", badCycle, "cycle type 'boring'"},
      {"tap without pitch", noPitch, "pitch"},
      {"no spindle speed", noSpeed, "spindle speed"},
      {"no feed", noFeed, "feed"},
      {"tilted hole", tilted, "not parallel"},
      {"depth above the retract plane", aboveRetract, "above the retract"},
      {"unknown height mode", unknownMode, "height mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = generateToolpath(c.operation);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error, HasSubstr(c.reason));
    EXPECT_EQ(result.operationName, c.operation.name);
  }
}

}  // namespace
}  // namespace toolpath_test
