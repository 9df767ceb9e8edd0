// Occurrences: bodies in component coordinates, and proxies whose bodies are placed in the
// assembly by the occurrence's transform.
#include <gtest/gtest.h>

#include "geometry_queries.h"
#include "host/api/core/host_error.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

using host::core::Circle3D;
using host::core::Curve3DTypes;
using host::core::Cylinder;
using host::core::Matrix3D;
using host::core::Point3D;
using host::core::SurfaceTypes;
using host::core::Vector3D;
using host::fusion::Occurrence;

constexpr double kTol = 1e-9;

// Plate 60 x 40 x 10 mm with a 6 mm hole at (30, 20) mm: in cm the hole is at (3, 2) from z 0
// to 1.
Ptr<BRepBody> component() {
  return host::occt::PartBuilder()
      .plate(60.0, 40.0, 10.0)
      .throughHole(30.0, 20.0, 6.0)
      .body("Body1");
}

// A quarter turn about Z, then a shift by (10, 0, 5) cm.
Matrix3D quarterTurnAndShift() {
  Matrix3D matrix;
  matrix.setWithCoordinateSystem(Point3D(10.0, 0.0, 5.0), Vector3D(0.0, 1.0, 0.0),
                                 Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0));
  return matrix;
}

Ptr<BRepFace> theHole(const Ptr<BRepBody>& body) {
  const auto cylinders = facesOfType(body, SurfaceTypes::CylinderSurfaceType);
  EXPECT_EQ(cylinders.size(), 1u);
  return cylinders.at(0);
}

std::vector<Point3D> rimCentres(const Ptr<BRepFace>& hole) {
  std::vector<Point3D> centres;
  for (const Ptr<BRepEdge>& edge : edgesOfType(hole, Curve3DTypes::Circle3DCurveType)) {
    centres.push_back(Circle3D::cast(edge->geometry())->center());
  }
  std::sort(centres.begin(), centres.end(),
            [](const auto& a, const auto& b) { return a.z() < b.z(); });
  return centres;
}

TEST(Occurrences, PlainOccurrenceListsTheComponentBodiesUnmoved) {
  const Ptr<BRepBody> body = component();
  const Ptr<Occurrence> occurrence =
      host::occt::makeOccurrence("Plate:1", quarterTurnAndShift(), {body});
  EXPECT_EQ(occurrence->name(), "Plate:1");
  EXPECT_TRUE(occurrence->transform().isEqualTo(quarterTurnAndShift()));
  ASSERT_EQ(occurrence->bRepBodies().count(), 1u);
  EXPECT_EQ(occurrence->bRepBodies().item(0), body);
}

TEST(Occurrences, ProxyBodiesArePlacedByTheTransform) {
  const Ptr<Occurrence> occurrence =
      host::occt::makeOccurrence("Plate:1", quarterTurnAndShift(), {component()});
  const Ptr<Occurrence> proxy = occurrence->createForAssemblyContext(Matrix3D::create());
  ASSERT_NE(proxy, nullptr);
  ASSERT_EQ(proxy->bRepBodies().count(), 1u);
  const Ptr<BRepBody> placed = proxy->bRepBodies().item(0);
  EXPECT_EQ(placed->name(), "Body1");
  EXPECT_EQ(placed->faces().count(), occurrence->bRepBodies().item(0)->faces().count());

  // (3, 2) turned a quarter about Z is (-2, 3); shifted, (8, 3), and z from 5 to 6.
  const Ptr<BRepFace> hole = theHole(placed);
  EXPECT_NEAR(std::abs(Cylinder::cast(hole->geometry())->axis().z()), 1.0, kTol);
  const std::vector<Point3D> centres = rimCentres(hole);
  ASSERT_EQ(centres.size(), 2u);
  EXPECT_NEAR(centres[0].x(), 8.0, kTol);
  EXPECT_NEAR(centres[0].y(), 3.0, kTol);
  EXPECT_NEAR(centres[0].z(), 5.0, kTol);
  EXPECT_NEAR(centres[1].z(), 6.0, kTol);

  // Normals are placed too: the top face still looks up, the wall still into the hole.
  const Ptr<BRepEdge> topRim = highestRim(hole);
  const auto top = otherFaces(topRim, hole);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_NEAR(outwardNormal(top.front(), topRim->pointOnEdge()).z(), 1.0, kTol);
  EXPECT_NEAR(outwardNormal(hole, Point3D(8.3, 3.0, 5.5)).x(), -1.0, kTol);
}

TEST(Occurrences, ProxyForTheSameContextIsMadeOnceAndAnotherContextAppliesAfterThePlacement) {
  const Ptr<Occurrence> occurrence =
      host::occt::makeOccurrence("Plate:1", quarterTurnAndShift(), {component()});
  const Ptr<Occurrence> proxy = occurrence->createForAssemblyContext(Matrix3D::create());
  EXPECT_EQ(occurrence->createForAssemblyContext(Matrix3D::create()), proxy);
  EXPECT_EQ(proxy->bRepBodies().item(0), proxy->bRepBodies().item(0));

  Matrix3D raise;
  raise.setCell(2, 3, 1.0);
  const Ptr<Occurrence> raised = occurrence->createForAssemblyContext(raise);
  EXPECT_NE(raised, proxy);
  const std::vector<Point3D> centres = rimCentres(theHole(raised->bRepBodies().item(0)));
  ASSERT_EQ(centres.size(), 2u);
  EXPECT_NEAR(centres[0].x(), 8.0, kTol);
  EXPECT_NEAR(centres[0].z(), 6.0, kTol);
  Matrix3D expected = quarterTurnAndShift();
  expected.transformBy(raise);
  EXPECT_TRUE(raised->transform().isEqualTo(expected));
}

TEST(Occurrences, ProxyOfAShearedPlacementIsAHostError) {
  Matrix3D shear;
  shear.setCell(0, 1, 0.5);
  const Ptr<Occurrence> occurrence = host::occt::makeOccurrence("Plate:1", shear, {component()});
  EXPECT_THROW(occurrence->createForAssemblyContext(Matrix3D::create()), host::core::HostError);
}

}  // namespace
}  // namespace occt_test
