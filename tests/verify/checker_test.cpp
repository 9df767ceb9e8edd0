// Planted faults on real parts, each caught with its cause, the part of the tool and its depth;
// the same cuts done right pass.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <functional>
#include <optional>

#include "verify_fixture.h"

namespace verify_test {
namespace {

using host::occt::PartBuilder;
using verify::CutterPart;
using verify::ViolationCause;

constexpr double kRetract = 15.0;
constexpr double kClearance = 20.0;

LibraryTool drill(double diameter) {
  return {"drill", diameter, 118.0, 0.0, 30.0, 40.0, {}};
}
LibraryTool spotDrill(double diameter) {
  return {"spot drill", diameter, 90.0, 0.0, 12.0, 30.0, {}};
}
LibraryTool tap(double diameter, double pitch) {
  return {"tap right hand", diameter, 0.0, pitch, 20.0, 40.0, {}};
}
// A drill whose holder (ø30 mm) starts `stickOut` above its tip.
LibraryTool heldDrill(double diameter, double stickOut) {
  return {"drill", diameter, 118.0, 0.0, 20.0, stickOut, {{40.0, 30.0, 30.0}}};
}

PartBuilder plateWith(const std::function<void(PartBuilder&)>& holes) {
  PartBuilder part;
  part.plate(40.0, 40.0, 10.0);
  holes(part);
  return part;
}

struct CycleCase {
  const char* name;
  std::function<PartBuilder()> part;
  LibraryTool tool;
  toolpath::Point3 tip;
  std::optional<ViolationCause> cause;  // nothing: the cut is clean
  CutterPart part_of_tool = CutterPart::Cutting;
  double minDepth = 0.0;
  double maxDepth = 0.0;
};

CycleCase clean(const char* name, std::function<PartBuilder()> part, LibraryTool tool,
                toolpath::Point3 tip) {
  return {name, std::move(part), std::move(tool), tip, std::nullopt, CutterPart::Cutting, 0.0, 0.0};
}

void PrintTo(const CycleCase& c, std::ostream* out) {
  *out << c.name;
}

class CycleCheck : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleCheck, FindsThePlantedFaultOrNone) {
  const CycleCase& c = GetParam();
  const auto violations =
      check(plateBody(c.part()), drilling("Op", {c.tip}, kRetract, kClearance), c.tool.cutter());
  if (!c.cause) {
    EXPECT_THAT(violations, ::testing::IsEmpty()) << verify::violationText(violations.front());
    return;
  }
  ASSERT_EQ(violations.size(), 1u);
  const verify::Violation& v = violations.front();
  EXPECT_EQ(v.cause, *c.cause) << verify::violationText(v);
  EXPECT_EQ(v.part, c.part_of_tool) << verify::violationText(v);
  EXPECT_FALSE(v.rapid);
  EXPECT_EQ(v.hole, 0);
  EXPECT_GE(v.depth, c.minDepth) << verify::violationText(v);
  EXPECT_LE(v.depth, c.maxDepth) << verify::violationText(v);
  EXPECT_DOUBLE_EQ(v.toolAt.x, c.tip.x);
  EXPECT_DOUBLE_EQ(v.toolAt.z, c.tip.z);
}

// The depths a violation may be reported with: at most the guaranteed depth short.
constexpr double kShort = verify::kGuaranteedDepth;

INSTANTIATE_TEST_SUITE_P(
    PlantedFaults, CycleCheck,
    ::testing::Values(
        clean("DrillOnItsHole",
              [] { return plateWith([](auto& p) { p.throughHole(20, 20, 6.8); }); }, drill(6.8),
              {20, 20, -1}),
        CycleCase{"DrillOffPosition",
                  [] { return plateWith([](auto& p) { p.throughHole(20, 20, 6.8); }); },
                  drill(6.8),
                  {20.3, 20, -1},
                  ViolationCause::OutsideHole,
                  CutterPart::Cutting,
                  0.3 - kShort,
                  0.31},
        CycleCase{"DrillThroughAThinFloor",
                  [] { return plateWith([](auto& p) { p.blindHole(20, 20, 6, 9.5); }); },
                  drill(6),
                  {20, 20, 0.5 - 1.8},
                  ViolationCause::ThroughFloor,
                  CutterPart::Cutting,
                  1.3 - kShort,
                  1.31},
        clean("DrillPointUnderAThickFloor",
              [] { return plateWith([](auto& p) { p.blindHole(20, 20, 6, 5); }); }, drill(6),
              {20, 20, 5 - 1.8}),
        clean("TapCutsItsThread",
              [] { return plateWith([](auto& p) { p.throughHole(20, 20, 6.8); }); }, tap(8, 1.25),
              {20, 20, -1}),
        CycleCase{"TapTooLargeForItsHole",
                  [] { return plateWith([](auto& p) { p.throughHole(20, 20, 6.8); }); },
                  tap(10, 1.5),
                  {20, 20, -1},
                  ViolationCause::OutsideHole,
                  CutterPart::Cutting,
                  5.0 - 3.4 - 0.81 - kShort,
                  5.0 - 3.4 - 0.81 + 0.01},
        clean("SpotDrillOnAnOpenHole",
              [] { return plateWith([](auto& p) { p.throughHole(20, 20, 3); }); }, spotDrill(10),
              {20, 20, 9}),
        clean("ChamferAtTheRim",
              [] { return plateWith([](auto& p) { p.throughHole(20, 20, 6); }); }, spotDrill(10),
              {20, 20, 6.5}),
        CycleCase{"SpotDrillInANarrowOpening",
                  [] {
                    return plateWith([](auto& p) { p.steppedHole(20, 20, {{6, 4}, {3, 6}}); });
                  },
                  spotDrill(10),
                  {20, 20, 5},
                  ViolationCause::OutsideHole,
                  CutterPart::Cutting,
                  1.0,
                  2.01},
        CycleCase{"HolderHitsTheWallNextToADeepHole",
                  [] {
                    PartBuilder part;
                    part.plate(60, 40, 10).boss(30, 20, 16, 30).throughHole(44, 20, 6);
                    return part;
                  },
                  heldDrill(6, 25),
                  {44, 20, -1},
                  ViolationCause::OutsideHole,
                  CutterPart::Holder,
                  5.0,
                  100.0},
        clean("HolderClearOfTheWallWithALongerStickOut",
              [] {
                PartBuilder part;
                part.plate(60, 40, 10).boss(30, 20, 16, 30).throughHole(44, 20, 6);
                return part;
              },
              heldDrill(6, 45), {44, 20, -1})),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PinInAHole, TheDrillMeetsTheOtherBody) {
  PartBuilder plate;
  plate.plate(40, 40, 10).throughHole(20, 20, 6);
  const TopoDS_Shape pin =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 20, -4), gp::DZ()), 2.99, 20).Shape();

  const auto violations = check({{"Plate", plate.shape()}, {"Pin", pin}},
                                drilling("Drill", {{20, 20, -1}}, 25, 30), drill(6).cutter());

  ASSERT_FALSE(violations.empty());
  EXPECT_EQ(violations.front().cause, ViolationCause::FilledHole)
      << verify::violationText(violations.front());
  EXPECT_EQ(violations.front().body, "Pin");
  EXPECT_GT(violations.front().depth, 2.5);
}

TEST(RapidMoves, ARapidThroughABossIsCaughtAndTheHoleBeyondItNamed) {
  PartBuilder part;
  part.plate(60, 40, 10).boss(30, 20, 10, 10).throughHole(10, 20, 6).throughHole(50, 20, 6);
  // The R plane lies below the boss's top (z 20): the rapid to the second hole crosses it.
  const auto low = drilling("Drill", {{10, 20, -1}, {50, 20, -1}}, 13, 25);
  const auto violations = check(plateBody(part), low, drill(6).cutter());

  ASSERT_EQ(violations.size(), 1u);
  EXPECT_TRUE(violations.front().rapid);
  EXPECT_EQ(violations.front().hole, 1);
  EXPECT_GT(violations.front().depth, 2.5);
  EXPECT_THAT(verify::violationText(violations.front()), ::testing::EndsWith("in a rapid move"));

  const auto high = drilling("Drill", {{10, 20, -1}, {50, 20, -1}}, 23, 25);
  EXPECT_THAT(check(plateBody(part), high, drill(6).cutter()), ::testing::IsEmpty());
}

TEST(HelicalBores, AnEndMillOrbitingTooWideCutsTheBoresWall) {
  PartBuilder part;
  part.plate(40, 40, 10).counterbore(20, 20, 10, 5, 6);
  const LibraryTool endMill{"flat end mill", 8.0, 0.0, 0.0, 20.0, 30.0, {}};

  // A ø8 mm mill orbiting 1 mm off the axis reaches the ø10 mm bore's wall; 1.5 mm goes 0.5 in.
  EXPECT_THAT(check(plateBody(part), helicalBore({20, 20}, 1.0, 10, 5, 5), endMill.cutter()),
              ::testing::IsEmpty());
  const auto wide = check(plateBody(part), helicalBore({20, 20}, 1.5, 10, 5, 5), endMill.cutter());
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide.front().cause, ViolationCause::OutsideHole);
  EXPECT_NEAR(wide.front().depth, 0.5, kShort);
  EXPECT_LE(wide.front().depth, 0.51);
  ASSERT_TRUE(wide.front().wall);
  EXPECT_NEAR(wide.front().wall->radius, 5.0, 1e-6);
}

}  // namespace
}  // namespace verify_test
