#include <gtest/gtest.h>

#include <cmath>

#include "host/api/core/matrix3d.h"

using host::core::Matrix3D;
using host::core::Point3D;
using host::core::Vector3D;

namespace {

void expectPoint(const Point3D& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.x(), x, 1e-12);
  EXPECT_NEAR(actual.y(), y, 1e-12);
  EXPECT_NEAR(actual.z(), z, 1e-12);
}

// A work coordinate system at (10, 20, 5) whose Z axis is model X and whose X axis is model Y.
Matrix3D rotatedWcs() {
  Matrix3D wcs = Matrix3D::create();
  wcs.setWithCoordinateSystem({10, 20, 5}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  return wcs;
}

}  // namespace

TEST(Matrix3D, CoordinateSystemMapsLocalIntoModelAndInverseMapsBack) {
  const Matrix3D wcsToModel = rotatedWcs();

  Point3D local(1, 2, 3);
  local.transformBy(wcsToModel);
  // x along model Y, y along model Z, z along model X, shifted by the origin.
  expectPoint(local, 10 + 3, 20 + 1, 5 + 2);

  Matrix3D modelToWcs = wcsToModel.copy();
  ASSERT_TRUE(modelToWcs.invert());
  local.transformBy(modelToWcs);
  expectPoint(local, 1, 2, 3);
}

TEST(Matrix3D, GetAsCoordinateSystemReturnsWhatWasSet) {
  Point3D origin;
  Vector3D x, y, z;
  rotatedWcs().getAsCoordinateSystem(origin, x, y, z);
  expectPoint(origin, 10, 20, 5);
  EXPECT_DOUBLE_EQ(x.y(), 1.0);
  EXPECT_DOUBLE_EQ(y.z(), 1.0);
  EXPECT_DOUBLE_EQ(z.x(), 1.0);
}

TEST(Matrix3D, DirectionsIgnoreTranslation) {
  Vector3D up(0, 0, 1);
  up.transformBy(rotatedWcs());
  EXPECT_DOUBLE_EQ(up.x(), 1.0);
  EXPECT_DOUBLE_EQ(up.y(), 0.0);
  EXPECT_DOUBLE_EQ(up.z(), 0.0);
}

TEST(Matrix3D, TransformByAppliesTheOtherMatrixAfterThisOne) {
  Matrix3D shift = Matrix3D::create();
  shift.setCell(0, 3, 1.0);
  Matrix3D scale = Matrix3D::create();
  scale.setCell(0, 0, 2.0);

  Matrix3D combined = shift.copy();
  combined.transformBy(scale);  // shift first, then scale
  Point3D p(1, 0, 0);
  p.transformBy(combined);
  EXPECT_DOUBLE_EQ(p.x(), 4.0);
}

TEST(Matrix3D, SingularMatrixDoesNotInvertAndStaysUnchanged) {
  Matrix3D flat = Matrix3D::create();
  flat.setCell(2, 2, 0.0);
  const Matrix3D before = flat.copy();
  EXPECT_FALSE(flat.invert());
  EXPECT_TRUE(flat.isEqualTo(before));
}

TEST(Vector3D, NormalizeGivesTheDirectionOfVeryLongAndVeryShortVectors) {
  const double half = std::sqrt(0.5);
  struct Case {
    Vector3D vector;
    Vector3D direction;
  };
  for (const Case& c :
       {Case{{3.0, 0.0, 4.0}, {0.6, 0.0, 0.8}}, Case{{1e300, 1e300, 0.0}, {half, half, 0.0}},
        Case{{1e-300, 0.0, -1e-300}, {half, 0.0, -half}},
        Case{{0.0, 5e-324, 0.0}, {0.0, 1.0, 0.0}}}) {
    Vector3D v = c.vector;
    ASSERT_TRUE(v.normalize()) << c.vector.x() << "," << c.vector.y() << "," << c.vector.z();
    EXPECT_NEAR(v.x(), c.direction.x(), 1e-15);
    EXPECT_NEAR(v.y(), c.direction.y(), 1e-15);
    EXPECT_NEAR(v.z(), c.direction.z(), 1e-15);
  }
  for (const Vector3D& refused :
       {Vector3D(0.0, 0.0, 0.0), Vector3D(INFINITY, 0.0, 0.0), Vector3D(NAN, 1.0, 0.0)}) {
    Vector3D v = refused;
    EXPECT_FALSE(v.normalize());
  }
}
