// Holes whose walls a file stores in patches (two to four faces of one cylinder meeting along
// lines parallel to the axis), as the host shows them when no same-domain merge joined them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include "analysis_fixture.h"

namespace vantor {
namespace {

using host::core::Ptr;
using host::fusion::BRepBody;
using ::testing::ElementsAreArray;
using testing_support::HoleAnalysisTest;

// One cylindrical step of a hole, in mm: its diameter and the heights it spans.
struct Step {
  double diameter;
  double bottom;
  double top;
};

struct SplitHole {
  double x;
  double y;
  int patches;  // equal sectors round the axis
  std::vector<Step> steps;
};

constexpr double kThickness = 31.75;

// A 120 x 80 mm plate, z from 0 to kThickness, with each hole cut as `patches` sectors of a
// cylinder per step and nothing merged afterwards: every wall stays in patches and every rim in
// arcs, as in files whose faces the same-domain merge could not join. Steps that reach the top
// or the bottom face are cut from beyond it.
Ptr<BRepBody> plateWithSplitHoles(const std::vector<SplitHole>& holes) {
  TopTools_ListOfShape plate;
  plate.Append(BRepPrimAPI_MakeBox(120.0, 80.0, kThickness).Shape());
  TopTools_ListOfShape cutters;
  for (const SplitHole& hole : holes) {
    const double sector = 2.0 * std::numbers::pi / hole.patches;
    for (const Step& step : hole.steps) {
      const double bottom = step.bottom <= 0.0 ? -1.0 : step.bottom;
      const double top = step.top >= kThickness ? kThickness + 1.0 : step.top;
      for (int patch = 0; patch < hole.patches; ++patch) {
        const gp_Dir start(std::cos(patch * sector), std::sin(patch * sector), 0.0);
        const gp_Ax2 axis(gp_Pnt(hole.x, hole.y, bottom), gp::DZ(), start);
        cutters.Append(
            BRepPrimAPI_MakeCylinder(axis, step.diameter / 2.0, top - bottom, sector).Shape());
      }
    }
  }
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(plate);
  cut.SetTools(cutters);
  cut.Build();
  if (!cut.IsDone()) {
    throw std::runtime_error("the cut failed");
  }
  gp_Trsf toCentimetres;
  toCentimetres.SetScale(gp::Origin(), 0.1);
  return host::occt::makeBody(BRepBuilderAPI_Transform(cut.Shape(), toCentimetres, true).Shape(),
                              "Plate");
}

struct HoleCase {
  std::string name;
  SplitHole hole;
  std::string type;                 // empty: no hole is found
  std::vector<double> diametersCm;  // of the kept segments, top first
};

class SplitHoleWallTest : public HoleAnalysisTest,
                          public ::testing::WithParamInterface<HoleCase> {};

TEST_P(SplitHoleWallTest, PatchesOfOneWallAreOneSegment) {
  const HoleCase& given = GetParam();
  const auto records = analyze({plateWithSplitHoles({given.hole})});
  if (given.type.empty()) {
    EXPECT_FALSE(records.has_value());
    return;
  }
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  const HoleRecord& hole = records->front();
  EXPECT_EQ(hole.report_type_str, given.type);
  EXPECT_THAT(hole.actual_diameters_cm, ElementsAreArray(given.diametersCm));
  EXPECT_EQ(hole.all_faces.size(), given.diametersCm.size());
  EXPECT_THAT(messages(), ::testing::IsEmpty());
}

// The holes of the NIST test part FTC-06 as its file gives them (every wall in two halves): a
// 14.288 mm hole from the top over a 20.638 mm counterbore from below, and a 7.137 mm hole over
// a 10.16 mm counterbore from below; both are simple holes seen from the top.
INSTANTIATE_TEST_SUITE_P(
    Walls, SplitHoleWallTest,
    ::testing::Values(
        HoleCase{"ThroughHoleInHalves", {40, 40, 2, {{8.0, 0, kThickness}}}, "Simple Hole", {0.8}},
        HoleCase{"ThroughHoleInThirds", {40, 40, 3, {{8.0, 0, kThickness}}}, "Simple Hole", {0.8}},
        HoleCase{"CounterboreInQuarters",
                 {40, 40, 4, {{11.0, 25.0, kThickness}, {6.6, 0, 25.0}}},
                 "Counterbore",
                 {1.1, 0.66}},
        HoleCase{"TappedHoleInHalves",
                 {40, 40, 2, {{5.035, 0, kThickness}}},
                 "Simple Hole (Thread Match: M6x1.0)",
                 {0.5035}},
        HoleCase{"WiderStepBelowLikeFtc06",
                 {60, 40, 2, {{14.288, 14.2875, kThickness}, {20.638, 0, 14.2875}}},
                 "Simple Hole",
                 {1.4288}},
        HoleCase{"DeepHoleOverBoreFromBelowLikeFtc06",
                 {60, 40, 2, {{7.137, 7.874, kThickness}, {10.16, 0, 7.874}}},
                 "Simple Hole",
                 {0.7137}},
        // A half-round notch in the plate's side: its two patches do not go round.
        HoleCase{"NotchAtTheSideIsNoHole", {0, 40, 4, {{8.0, 0, kThickness}}}, "", {}}),
    [](const ::testing::TestParamInfo<HoleCase>& tested) { return tested.param.name; });

// The host shows the wall as the modeller keeps it: one cylindrical face, bounded by two whole
// circles, each shared with the plane the hole opens onto; the lines between the patches are
// gone. The plate's other faces stay as they were.
TEST_F(HoleAnalysisTest, SplitWallIsOneFaceBoundedByWholeCircles) {
  const auto split = plateWithSplitHoles({{40, 40, 4, {{8.0, 0, kThickness}}}});
  const auto merged = host::occt::PartBuilder().plate(120, 80, kThickness).throughHole(40, 40, 8);
  EXPECT_EQ(split->faces().count(), merged.body("Plate")->faces().count());

  const auto wall = testing_support::cylinder_face(split, 0.8);
  ASSERT_NE(wall, nullptr);
  std::vector<double> rimHeights;
  for (const auto& edge : wall->edges()) {
    const auto circle = host::core::Circle3D::cast(edge->geometry());
    ASSERT_NE(circle, nullptr) << edge->geometry()->objectType();
    rimHeights.push_back(circle->center().z());
    const auto faces = edge->faces();
    ASSERT_EQ(faces.count(), 2u);
    const bool wallFirst = faces.item(0)->entityToken() == wall->entityToken();
    const auto plane = faces.item(wallFirst ? 1 : 0);
    EXPECT_EQ(faces.item(wallFirst ? 0 : 1)->entityToken(), wall->entityToken());
    EXPECT_NE(host::core::Plane::cast(plane->geometry()), nullptr);
    // The plane lists the joined rim once, as its own edge.
    const auto planeEdges = plane->edges();
    EXPECT_EQ(std::count_if(planeEdges.begin(), planeEdges.end(),
                            [&](const auto& other) { return other == edge; }),
              1);
  }
  EXPECT_THAT(rimHeights, ::testing::UnorderedElementsAre(::testing::DoubleNear(0.0, 1e-9),
                                                          ::testing::DoubleNear(3.175, 1e-9)));
}

}  // namespace
}  // namespace vantor
