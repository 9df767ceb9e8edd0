// Rays against real solids through the host API: which faces a ray meets, where, in which
// order, and within which reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/api/core/host_error.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

using host::core::Plane;
using host::core::Point3D;
using host::core::Ptr;
using host::core::Vector3D;
using host::fusion::BRepBody;
using host::fusion::BRepFaces;
using host::occt::PartBuilder;

constexpr double kTol = 1e-9;

struct Cast {
  BRepFaces faces;
  std::vector<Point3D> points;
};

Cast cast(const Ptr<BRepBody>& body, const Point3D& origin, const Vector3D& direction,
          double reach) {
  Cast result;
  result.faces = body->findBRepUsingRay(origin, direction, result.points, reach);
  return result;
}

std::vector<double> heights(const Cast& cast) {
  std::vector<double> z;
  for (const Point3D& point : cast.points) {
    z.push_back(point.z());
  }
  return z;
}

// A 10 mm plate (z = 0 .. 1 cm) with a 6 mm blind hole 8 mm deep at (2, 1.5) cm and a pocket
// from below under part of it, 1 mm deep.
Ptr<BRepBody> part() {
  return PartBuilder()
      .plate(60, 30, 10)
      .blindHole(20, 15, 6, 8)
      .holeFromBelow(45, 15, 10, 1)
      .body("Part");
}

TEST(RayCastTest, ARayMeetsTheFacesAlongItNearestFirstWithTheirPoints) {
  const auto body = part();
  struct Case {
    std::string name;
    Point3D origin;
    Vector3D direction;
    double reach;
    std::vector<double> z;
  };
  const std::vector<Case> cases = {
      {"down through the plate", {1.0, 1.0, 2.0}, {0, 0, -1}, 10.0, {1.0, 0.0}},
      {"down the blind hole", {2.0, 1.5, 2.0}, {0, 0, -1}, 10.0, {0.2, 0.0}},
      {"up from below", {4.5, 1.5, -1.0}, {0, 0, 2}, 10.0, {0.1, 1.0}},
      {"down, stopped short", {1.0, 1.0, 2.0}, {0, 0, -1}, 1.5, {1.0}},
      {"down, from inside the material", {1.0, 1.0, 0.5}, {0, 0, -1}, 10.0, {0.0}},
      {"up, away from the part", {1.0, 1.0, 2.0}, {0, 0, 1}, 10.0, {}},
      {"past the part", {10.0, 1.0, 2.0}, {0, 0, -1}, 10.0, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Cast hit = cast(body, test.origin, test.direction, test.reach);
    ASSERT_EQ(hit.faces.count(), hit.points.size());
    const std::vector<double> z = heights(hit);
    ASSERT_EQ(z.size(), test.z.size());
    for (std::size_t i = 0; i < z.size(); ++i) {
      EXPECT_NEAR(z[i], test.z[i], kTol);
      EXPECT_NEAR(hit.points[i].x(), test.origin.x(), kTol);
      // Every hit face here is a plane through its point.
      const auto plane = Plane::cast(hit.faces.item(i)->geometry());
      ASSERT_TRUE(plane);
      EXPECT_NEAR(plane->origin().vectorTo(hit.points[i]).dotProduct(plane->normal()), 0.0, kTol);
    }
  }
}

TEST(RayCastTest, ARayThroughAnEdgeMeetsBothFacesThere) {
  const auto body = PartBuilder().plate(60, 30, 10).body("Plate");
  // Along the top face's edge at y = 0, diagonally down into the plate's corner edge.
  const Cast hit = cast(body, {1.0, -1.0, 2.0}, {0, 1, -1}, 10.0);
  ASSERT_GE(hit.faces.count(), 2u);
  EXPECT_NEAR(hit.points[0].distanceTo(hit.points[1]), 0.0, 1e-7);
  EXPECT_NE(hit.faces.item(0)->entityToken(), hit.faces.item(1)->entityToken());
}

TEST(RayCastTest, ADirectionWithoutLengthIsAHostError) {
  const auto body = part();
  std::vector<Point3D> points;
  EXPECT_THROW(body->findBRepUsingRay({0, 0, 0}, {0, 0, 0}, points, 1.0), host::core::HostError);
  EXPECT_EQ(body->findBRepUsingRay({1, 1, 2}, {0, 0, -1}, points, 0.0).count(), 0u);
  EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace occt_test
