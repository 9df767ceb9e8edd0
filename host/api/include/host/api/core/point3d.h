#pragma once

#include "host/api/core/vector3d.h"

namespace host::core {

class Matrix3D;

// A position in model space, in centimetres.
class Point3D {
 public:
  Point3D() = default;
  Point3D(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  static Point3D create(double x = 0.0, double y = 0.0, double z = 0.0) { return {x, y, z}; }

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }
  void x(double value) { x_ = value; }
  void y(double value) { y_ = value; }
  void z(double value) { z_ = value; }

  Point3D copy() const { return *this; }
  Vector3D vectorTo(const Point3D& other) const {
    return {other.x_ - x_, other.y_ - y_, other.z_ - z_};
  }
  double distanceTo(const Point3D& other) const { return vectorTo(other).length(); }
  // Maps the point in place by the matrix (rotation and translation).
  bool transformBy(const Matrix3D& matrix);

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  double z_ = 0.0;
};

}  // namespace host::core
