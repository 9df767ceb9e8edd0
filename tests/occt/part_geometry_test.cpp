// Faces, edges and normals of real solids from the part builder, read through the host API
// exactly as the hole analysis reads them.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

#include "geometry_queries.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

using host::core::Circle3D;
using host::core::Curve3DTypes;
using host::core::Cylinder;
using host::core::Point3D;
using host::core::SurfaceTypes;
using host::core::Vector3D;
using host::occt::PartBuilder;

constexpr double kTol = 1e-9;

// Plate 100 x 80 x 20 mm: in the host's centimetres the top face is at z = 2.
PartBuilder plate() {
  PartBuilder builder;
  builder.plate(100.0, 80.0, 20.0);
  return builder;
}

// The cylindrical faces whose axis passes through (x, y) (cm), by radius.
std::vector<Ptr<BRepFace>> cylindersAt(const Ptr<BRepBody>& body, double x, double y) {
  std::vector<Ptr<BRepFace>> found;
  for (const Ptr<BRepFace>& face : facesOfType(body, SurfaceTypes::CylinderSurfaceType)) {
    const auto cylinder = Cylinder::cast(face->geometry());
    const Vector3D axis = cylinder->axis();
    // Distance of (x, y, origin.z) from the axis line.
    const Vector3D toPoint(x - cylinder->origin().x(), y - cylinder->origin().y(), 0.0);
    const Vector3D off = toPoint.crossProduct(axis);
    if (off.length() < 1e-7) {
      found.push_back(face);
    }
  }
  return found;
}

double zOfCircle(const Ptr<BRepEdge>& edge) {
  return Circle3D::cast(edge->geometry())->center().z();
}

TEST(PartGeometry, ThroughHoleIsOneCylinderWithFullCircleRimsOpeningOnTheTopFace) {
  const Ptr<BRepBody> body = plate().throughHole(30.0, 40.0, 10.0).body("Plate");

  const std::vector<Ptr<BRepFace>> holes = cylindersAt(body, 3.0, 4.0);
  ASSERT_EQ(holes.size(), 1u);
  const Ptr<BRepFace> hole = holes.front();
  const auto cylinder = Cylinder::cast(hole->geometry());
  EXPECT_NEAR(std::abs(cylinder->axis().z()), 1.0, kTol);
  EXPECT_NEAR(cylinder->radius(), 0.5, kTol);

  std::vector<Ptr<BRepEdge>> rims = edgesOfType(hole, Curve3DTypes::Circle3DCurveType);
  ASSERT_EQ(rims.size(), 2u);
  std::sort(rims.begin(), rims.end(),
            [](const auto& a, const auto& b) { return zOfCircle(a) > zOfCircle(b); });
  const auto top = Circle3D::cast(rims[0]->geometry());
  EXPECT_NEAR(top->center().x(), 3.0, kTol);
  EXPECT_NEAR(top->center().y(), 4.0, kTol);
  EXPECT_NEAR(top->center().z(), 2.0, kTol);
  EXPECT_NEAR(top->radius(), 0.5, kTol);
  EXPECT_NEAR(zOfCircle(rims[1]), 0.0, kTol);

  // The top rim's other face is the top plane, looking up where the rim lies.
  const std::vector<Ptr<BRepFace>> aroundTop = otherFaces(rims[0], hole);
  ASSERT_EQ(aroundTop.size(), 1u);
  EXPECT_TRUE(isPlaneAt(aroundTop.front(), 2.0));
  const Point3D onTopRim = rims[0]->pointOnEdge();
  EXPECT_NEAR(onTopRim.z(), 2.0, kTol);
  EXPECT_NEAR(std::hypot(onTopRim.x() - 3.0, onTopRim.y() - 4.0), 0.5, kTol);
  const Vector3D up = outwardNormal(aroundTop.front(), onTopRim);
  EXPECT_NEAR(up.z(), 1.0, kTol);

  // And the bottom rim opens onto the bottom face, which looks down.
  const std::vector<Ptr<BRepFace>> aroundBottom = otherFaces(rims[1], hole);
  ASSERT_EQ(aroundBottom.size(), 1u);
  EXPECT_NEAR(outwardNormal(aroundBottom.front(), rims[1]->pointOnEdge()).z(), -1.0, kTol);
}

TEST(PartGeometry, HoleWallNormalPointsToTheAxisAndBossWallNormalAwayFromIt) {
  const Ptr<BRepBody> body =
      plate().throughHole(30.0, 40.0, 10.0).boss(70.0, 40.0, 20.0, 5.0).body("Plate");

  const std::vector<Ptr<BRepFace>> hole = cylindersAt(body, 3.0, 4.0);
  const std::vector<Ptr<BRepFace>> boss = cylindersAt(body, 7.0, 4.0);
  ASSERT_EQ(hole.size(), 1u);
  ASSERT_EQ(boss.size(), 1u);

  // Asked off the surface, the evaluator answers at the nearest surface point.
  const Vector3D intoHole = outwardNormal(hole.front(), Point3D(3.6, 4.0, 1.0));
  EXPECT_NEAR(intoHole.x(), -1.0, kTol);
  EXPECT_NEAR(intoHole.length(), 1.0, kTol);
  const Vector3D outOfBoss = outwardNormal(boss.front(), Point3D(8.2, 4.0, 2.2));
  EXPECT_NEAR(outOfBoss.x(), 1.0, kTol);

  // The boss's cap is a plane 5 mm above the plate, looking up.
  const Ptr<BRepFace> cap = onlyFace(
      body, [](const auto& f) { return isPlaneAt(f, 2.5); }, "cap");
  EXPECT_NEAR(outwardNormal(cap, Point3D(7.0, 4.0, 2.5)).z(), 1.0, kTol);
}

struct HoleCase {
  const char* name;
  std::function<void(PartBuilder&)> make;
  // Expected cylindrical segments at (3, 4) cm: diameter (cm), lowest and highest z (cm).
  std::vector<std::array<double, 3>> segments;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const HoleCase& c, std::ostream* os) {
  *os << c.name;
}

class HoleSegments : public testing::TestWithParam<HoleCase> {};

// Lowest and highest z of a vertical cylinder face, from its circular rims.
std::array<double, 2> zRange(const Ptr<BRepFace>& face) {
  double low = 1e9;
  double high = -1e9;
  for (const Ptr<BRepEdge>& edge : edgesOfType(face, Curve3DTypes::Circle3DCurveType)) {
    low = std::min(low, zOfCircle(edge));
    high = std::max(high, zOfCircle(edge));
  }
  return {low, high};
}

TEST_P(HoleSegments, EachStepIsOneVerticalCylinderBetweenFullCircles) {
  PartBuilder builder = plate();
  GetParam().make(builder);
  const Ptr<BRepBody> body = builder.body("Plate");

  std::vector<std::array<double, 3>> found;
  for (const Ptr<BRepFace>& face : cylindersAt(body, 3.0, 4.0)) {
    EXPECT_NEAR(std::abs(Cylinder::cast(face->geometry())->axis().z()), 1.0, kTol);
    EXPECT_EQ(edgesOfType(face, Curve3DTypes::Circle3DCurveType).size(), 2u);
    const auto [low, high] = zRange(face);
    found.push_back({2.0 * Cylinder::cast(face->geometry())->radius(), low, high});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a[2] > b[2]; });
  ASSERT_EQ(found.size(), GetParam().segments.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(found[i][k], GetParam().segments[i][k], 1e-9)
          << "segment " << i << " value " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Builder, HoleSegments,
    testing::Values(
        HoleCase{"blind", [](PartBuilder& b) { b.blindHole(30, 40, 8, 12); }, {{0.8, 0.8, 2.0}}},
        HoleCase{"counterbore",
                 [](PartBuilder& b) { b.counterbore(30, 40, 10, 5, 6.6); },
                 {{1.0, 1.5, 2.0}, {0.66, 0.0, 1.5}}},
        HoleCase{"stepped",
                 [](PartBuilder& b) {
                   b.steppedHole(30, 40, {{12, 4}, {8, 6}, {5, 30}});
                 },
                 {{1.2, 1.6, 2.0}, {0.8, 1.0, 1.6}, {0.5, 0.0, 1.0}}},
        HoleCase{"undercut",
                 [](PartBuilder& b) {
                   b.steppedHole(30, 40, {{6, 5}, {10, 5}});
                 },
                 {{0.6, 1.5, 2.0}, {1.0, 1.0, 1.5}}},
        HoleCase{"from_below",
                 [](PartBuilder& b) { b.holeFromBelow(30, 40, 8, 6); },
                 {{0.8, 0.0, 0.6}}}),
    [](const testing::TestParamInfo<HoleCase>& param) { return std::string(param.param.name); });

TEST(PartGeometry, FloorsAndShouldersLookOutOfTheMaterial) {
  // A blind hole's floor and a counterbore's shoulder look up into the hole; the end of a hole
  // drilled from below looks down.
  const Ptr<BRepBody> body = plate()
                                 .blindHole(20, 20, 8, 12)
                                 .counterbore(50, 20, 10, 5, 6.6)
                                 .holeFromBelow(80, 20, 8, 6)
                                 .body("Plate");
  const Ptr<BRepFace> floor = onlyFace(
      body, [](const auto& f) { return isPlaneAt(f, 0.8); }, "floor");
  const Ptr<BRepFace> shoulder = onlyFace(
      body, [](const auto& f) { return isPlaneAt(f, 1.5); }, "shoulder");
  const Ptr<BRepFace> end = onlyFace(
      body, [](const auto& f) { return isPlaneAt(f, 0.6); }, "end");
  EXPECT_NEAR(outwardNormal(floor, Point3D(2.0, 2.0, 0.8)).z(), 1.0, kTol);
  EXPECT_NEAR(outwardNormal(shoulder, Point3D(5.4, 2.0, 1.5)).z(), 1.0, kTol);
  EXPECT_NEAR(outwardNormal(end, Point3D(8.0, 2.0, 0.6)).z(), -1.0, kTol);
}

TEST(PartGeometry, TiltedHoleAxisLeansByItsAngleAndHasNoCircularRims) {
  const Ptr<BRepBody> body = plate().tiltedHole(30, 40, 8, 10).body("Plate");
  const std::vector<Ptr<BRepFace>> cylinders = facesOfType(body, SurfaceTypes::CylinderSurfaceType);
  ASSERT_EQ(cylinders.size(), 1u);
  const Vector3D axis = Cylinder::cast(cylinders.front()->geometry())->axis();
  EXPECT_NEAR(std::abs(axis.z()), std::cos(10.0 * std::numbers::pi / 180.0), 1e-9);
  // Where a leaning cylinder meets a flat face the rim is an ellipse, never a circle.
  EXPECT_TRUE(edgesOfType(cylinders.front(), Curve3DTypes::Circle3DCurveType).empty());
}

TEST(PartGeometry, HoleCutByThePlateSideHasHalfCircleArcs) {
  const Ptr<BRepBody> body = plate().throughHole(0.0, 40.0, 10.0).body("Plate");
  const std::vector<Ptr<BRepFace>> cylinders = facesOfType(body, SurfaceTypes::CylinderSurfaceType);
  ASSERT_EQ(cylinders.size(), 1u);
  const std::vector<Ptr<BRepEdge>> arcs =
      edgesOfType(cylinders.front(), Curve3DTypes::Arc3DCurveType);
  ASSERT_EQ(arcs.size(), 2u);
  for (const Ptr<BRepEdge>& edge : arcs) {
    const auto arc = host::core::Arc3D::cast(edge->geometry());
    EXPECT_NEAR(arc->radius(), 0.5, kTol);
    EXPECT_NEAR(arc->endAngle() - arc->startAngle(), std::numbers::pi, 1e-9);
  }
  EXPECT_TRUE(edgesOfType(cylinders.front(), Curve3DTypes::Circle3DCurveType).empty());
}

TEST(PartGeometry, PlainPlateIsSixPlanesAndTwelveLines) {
  const Ptr<BRepBody> body = plate().body("Stock");
  EXPECT_EQ(body->name(), "Stock");
  EXPECT_EQ(facesOfType(body, SurfaceTypes::PlaneSurfaceType).size(), 6u);
  EXPECT_EQ(body->faces().count(), 6u);
  ASSERT_EQ(body->edges().count(), 12u);
  for (const Ptr<BRepEdge>& edge : body->edges()) {
    EXPECT_EQ(edge->geometry()->curveType(), Curve3DTypes::Line3DCurveType);
  }
}

TEST(PartBuilderInput, RejectsFeaturesWithoutAPlateAndImpossibleSizes) {
  PartBuilder noPlate;
  EXPECT_THROW(noPlate.throughHole(1, 1, 5), std::logic_error);
  EXPECT_THROW(noPlate.shape(), std::runtime_error);
  PartBuilder builder = plate();
  EXPECT_THROW(builder.throughHole(1, 1, 0.0), std::invalid_argument);
  EXPECT_THROW(builder.blindHole(1, 1, 5, -1), std::invalid_argument);
  EXPECT_THROW(builder.tiltedHole(1, 1, 5, 85), std::invalid_argument);
  EXPECT_THROW(PartBuilder().plate(10, 0, 5), std::invalid_argument);
}

}  // namespace
}  // namespace occt_test
