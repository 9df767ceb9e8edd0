#pragma once

#include <array>

#include "host/api/core/point3d.h"
#include "host/api/core/vector3d.h"

namespace host::core {

// A 4x4 affine transformation (row-major, column vectors: p' = M * p).
class Matrix3D {
 public:
  // The identity.
  Matrix3D();
  static Matrix3D create() { return {}; }

  Matrix3D copy() const { return *this; }
  double getCell(int row, int column) const { return cells_[index(row, column)]; }
  void setCell(int row, int column, double value) { cells_[index(row, column)] = value; }

  // The matrix that maps the coordinate system's local coordinates into the space the origin
  // and axes are given in: columns are x, y, z axis and origin.
  bool setWithCoordinateSystem(const Point3D& origin, const Vector3D& xAxis, const Vector3D& yAxis,
                               const Vector3D& zAxis);
  void getAsCoordinateSystem(Point3D& origin, Vector3D& xAxis, Vector3D& yAxis,
                             Vector3D& zAxis) const;
  // Inverts in place; false (and unchanged) for a singular matrix.
  bool invert();
  // This = other * this: applies `other` after this transformation.
  bool transformBy(const Matrix3D& other);
  bool isEqualTo(const Matrix3D& other, double tolerance = 1e-12) const;

 private:
  static constexpr int index(int row, int column) { return row * 4 + column; }
  std::array<double, 16> cells_{};
};

}  // namespace host::core
