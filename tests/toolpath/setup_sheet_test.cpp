#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/post/machining_time.h"
#include "host/post/setup_sheet.h"
#include "sample_program.h"

namespace toolpath_test {
namespace {

using host::post::durationText;
using host::post::MachineModel;
using host::post::machiningSeconds;
using host::post::setupSheet;
using ::testing::HasSubstr;

// Two blind holes 50 mm apart drilled with G81: retract 15, clearance 20, depth to z = 0 at
// 100 mm/min, rapids at 10,000 mm/min.
TEST(MachiningTime, DrillCycleCountsFeedsRapidsAndDwells) {
  OperationData op = drillOperation(6.8, false, {face(0, 0, 10, 0, 6.8), face(30, 40, 10, 0, 6.8)});
  op.cycleType = "drilling";
  op.feedPlunge = 100.0;
  const auto result = host::cam::toolpath::generateToolpath(op);
  ASSERT_TRUE(result.ok());
  ASSERT_DOUBLE_EQ(result.toolpath->retractZ, 15.0);
  ASSERT_DOUBLE_EQ(result.toolpath->clearanceZ, 20.0);
  const MachineModel machine;
  const double minutes = 2 * 5.0 / 10000 + 50.0 / 10000 + 2 * (15.0 / 100 + 15.0 / 10000);
  EXPECT_NEAR(machiningSeconds(*result.toolpath, machine), minutes * 60.0, 1e-9);

  op.cycleType = "counter-boring";
  op.dwellingPeriod = 2.0;
  const auto dwelling = host::cam::toolpath::generateToolpath(op);
  EXPECT_NEAR(machiningSeconds(*dwelling.toolpath, machine), minutes * 60.0 + 4.0, 1e-9);

  op.cycleType = "right-tapping";
  op.threadPitch = 1.0;
  op.spindleSpeed = 100.0;  // 100 mm/min in and out
  const auto tapping = host::cam::toolpath::generateToolpath(op);
  // The tap stops a pitch short of the blind holes' bottom.
  const double tapMinutes = 2 * 5.0 / 10000 + 50.0 / 10000 + 2 * (2 * 14.0 / 100);
  EXPECT_NEAR(machiningSeconds(*tapping.toolpath, machine), tapMinutes * 60.0, 1e-9);
}

// A full helical turn of radius r climbing p is as long as the hypotenuse of 2 pi r and p.
TEST(MachiningTime, HelixLengthAtTheCuttingFeed) {
  OperationData op = threadOperation(5.0, 1.0, 0.0, {face(0, 0, 1, 0, 7.0)});
  op.doMultiplePasses = false;
  op.feedCutting = 60.0;
  op.feedPlunge = 60.0;
  const auto result = host::cam::toolpath::generateToolpath(op);
  ASSERT_TRUE(result.ok());
  const double r = 3.5 - 2.5;
  const MachineModel machine{1e12, 8.0, 0.5};  // rapids take no time
  const double helix = std::hypot(2 * std::numbers::pi * r, 1.0);
  const double leads = 2 * std::numbers::pi * (r / 2.0);  // two half circles of radius r / 2
  const double plunge = 6.0 - 0.0;  // retract (1 mm top + 5) down to the bottom
  // Arcs are fed so that the edge, 2.5 mm further out, runs at 60 mm/min.
  const double helixFeed = 60.0 * r / (r + 2.5), leadFeed = 60.0 * (r / 2.0) / (r / 2.0 + 2.5);
  EXPECT_NEAR(machiningSeconds(*result.toolpath, machine),
              (helix / helixFeed + leads / leadFeed + plunge / 60.0) * 60.0, 1e-9);
}

TEST(SetupSheet, ListsToolsOperationsHoleCountsAndTimes) {
  const auto results = generateAll(sampleOperations());
  const std::string sheet = setupSheet("Setup1", results);
  EXPECT_THAT(sheet, HasSubstr("Setup Sheet: Setup1"));
  EXPECT_THAT(sheet, HasSubstr("T1   spot drill      \u00f810.000 mm   spot drill"));
  EXPECT_THAT(sheet, HasSubstr("T5   flat end mill   \u00f88.000 mm"));
  // Hole counts: the counterbore's two faces are one hole for the spot drill.
  EXPECT_THAT(sheet,
              ::testing::ContainsRegex("Center Drill \\(Normal Holes\\) +T1 +3 +[0-9]+:[0-9]{2}"));
  EXPECT_THAT(sheet, ::testing::ContainsRegex("Tap M8.000000 +T3 +2 "));
  EXPECT_THAT(sheet, HasSubstr("Drill too wide"));
  EXPECT_THAT(sheet, HasSubstr("not machined: The tool (\u00f810.000 mm) is larger than the hole"));
  EXPECT_THAT(sheet, HasSubstr("Tool changes: 8 x 8 s = 1:04"));
  EXPECT_THAT(sheet, HasSubstr("Estimated machining time: "));
  EXPECT_THAT(sheet, HasSubstr("rapids at 10000 mm/min"));
}

TEST(SetupSheet, DurationsReadAsMinutesAndSeconds) {
  EXPECT_EQ(durationText(0.4), "0:00");
  EXPECT_EQ(durationText(65.0), "1:05");
  EXPECT_EQ(durationText(3725.0), "1:02:05");
}

}  // namespace
}  // namespace toolpath_test
