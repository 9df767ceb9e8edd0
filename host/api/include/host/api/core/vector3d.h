#pragma once

namespace host::core {

class Matrix3D;

// A direction or displacement in model space (centimetres for displacements).
class Vector3D {
 public:
  Vector3D() = default;
  Vector3D(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  static Vector3D create(double x = 0.0, double y = 0.0, double z = 0.0) { return {x, y, z}; }

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }
  void x(double value) { x_ = value; }
  void y(double value) { y_ = value; }
  void z(double value) { z_ = value; }

  Vector3D copy() const { return *this; }
  double dotProduct(const Vector3D& other) const {
    return x_ * other.x_ + y_ * other.y_ + z_ * other.z_;
  }
  Vector3D crossProduct(const Vector3D& other) const {
    return {y_ * other.z_ - z_ * other.y_, z_ * other.x_ - x_ * other.z_,
            x_ * other.y_ - y_ * other.x_};
  }
  double length() const;
  // Scales to unit length; false (and unchanged) for a zero vector or one with a component
  // that is not finite.
  bool normalize();
  void scaleBy(double factor) {
    x_ *= factor;
    y_ *= factor;
    z_ *= factor;
  }
  // Rotates (and scales) the vector by the matrix; translation does not apply to directions.
  bool transformBy(const Matrix3D& matrix);

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  double z_ = 0.0;
};

}  // namespace host::core
