#include <algorithm>
#include <cmath>

#include "host/api/core/curves.h"
#include "host/api/core/matrix3d.h"
#include "host/api/core/point3d.h"
#include "host/api/core/surfaces.h"
#include "host/api/core/vector3d.h"

namespace host::core {

double Vector3D::length() const {
  return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
}

bool Vector3D::normalize() {
  if (!std::isfinite(x_) || !std::isfinite(y_) || !std::isfinite(z_)) {
    return false;
  }
  // Squares of components beyond about 1e150 overflow and those below 1e-150 lose their digits;
  // such a vector is first divided by its largest component, so that it still gives its
  // direction. Others are scaled directly, as they always were.
  constexpr double SAFE_LOW = 1e-150;
  constexpr double SAFE_HIGH = 1e150;
  const double len = length();
  if (!(len > SAFE_LOW && len < SAFE_HIGH)) {
    const double largest = std::max({std::abs(x_), std::abs(y_), std::abs(z_)});
    if (largest == 0.0) {
      return false;
    }
    x_ /= largest;
    y_ /= largest;
    z_ /= largest;
  }
  scaleBy(1.0 / length());
  return true;
}

bool Vector3D::transformBy(const Matrix3D& m) {
  const double nx = m.getCell(0, 0) * x_ + m.getCell(0, 1) * y_ + m.getCell(0, 2) * z_;
  const double ny = m.getCell(1, 0) * x_ + m.getCell(1, 1) * y_ + m.getCell(1, 2) * z_;
  const double nz = m.getCell(2, 0) * x_ + m.getCell(2, 1) * y_ + m.getCell(2, 2) * z_;
  x_ = nx;
  y_ = ny;
  z_ = nz;
  return true;
}

bool Point3D::transformBy(const Matrix3D& m) {
  const double nx =
      m.getCell(0, 0) * x_ + m.getCell(0, 1) * y_ + m.getCell(0, 2) * z_ + m.getCell(0, 3);
  const double ny =
      m.getCell(1, 0) * x_ + m.getCell(1, 1) * y_ + m.getCell(1, 2) * z_ + m.getCell(1, 3);
  const double nz =
      m.getCell(2, 0) * x_ + m.getCell(2, 1) * y_ + m.getCell(2, 2) * z_ + m.getCell(2, 3);
  x_ = nx;
  y_ = ny;
  z_ = nz;
  return true;
}

Matrix3D::Matrix3D() {
  for (int i = 0; i < 4; ++i) {
    cells_[index(i, i)] = 1.0;
  }
}

bool Matrix3D::setWithCoordinateSystem(const Point3D& origin, const Vector3D& xAxis,
                                       const Vector3D& yAxis, const Vector3D& zAxis) {
  const Vector3D axes[3] = {xAxis, yAxis, zAxis};
  for (int column = 0; column < 3; ++column) {
    setCell(0, column, axes[column].x());
    setCell(1, column, axes[column].y());
    setCell(2, column, axes[column].z());
    setCell(3, column, 0.0);
  }
  setCell(0, 3, origin.x());
  setCell(1, 3, origin.y());
  setCell(2, 3, origin.z());
  setCell(3, 3, 1.0);
  return true;
}

void Matrix3D::getAsCoordinateSystem(Point3D& origin, Vector3D& xAxis, Vector3D& yAxis,
                                     Vector3D& zAxis) const {
  origin = Point3D(getCell(0, 3), getCell(1, 3), getCell(2, 3));
  xAxis = Vector3D(getCell(0, 0), getCell(1, 0), getCell(2, 0));
  yAxis = Vector3D(getCell(0, 1), getCell(1, 1), getCell(2, 1));
  zAxis = Vector3D(getCell(0, 2), getCell(1, 2), getCell(2, 2));
}

bool Matrix3D::invert() {
  // Gauss-Jordan elimination with partial pivoting on a copy, so that a singular matrix stays
  // unchanged.
  std::array<double, 16> a = cells_;
  std::array<double, 16> inv{};
  for (int i = 0; i < 4; ++i) {
    inv[index(i, i)] = 1.0;
  }
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    for (int row = column + 1; row < 4; ++row) {
      if (std::abs(a[index(row, column)]) > std::abs(a[index(pivot, column)])) {
        pivot = row;
      }
    }
    if (std::abs(a[index(pivot, column)]) < 1e-300) {
      return false;
    }
    if (pivot != column) {
      for (int k = 0; k < 4; ++k) {
        std::swap(a[index(pivot, k)], a[index(column, k)]);
        std::swap(inv[index(pivot, k)], inv[index(column, k)]);
      }
    }
    const double scale = 1.0 / a[index(column, column)];
    for (int k = 0; k < 4; ++k) {
      a[index(column, k)] *= scale;
      inv[index(column, k)] *= scale;
    }
    for (int row = 0; row < 4; ++row) {
      if (row == column) {
        continue;
      }
      const double factor = a[index(row, column)];
      if (factor == 0.0) {
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        a[index(row, k)] -= factor * a[index(column, k)];
        inv[index(row, k)] -= factor * inv[index(column, k)];
      }
    }
  }
  cells_ = inv;
  return true;
}

bool Matrix3D::transformBy(const Matrix3D& other) {
  std::array<double, 16> product{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) {
        sum += other.getCell(row, k) * getCell(k, column);
      }
      product[index(row, column)] = sum;
    }
  }
  cells_ = product;
  return true;
}

bool Matrix3D::isEqualTo(const Matrix3D& other, double tolerance) const {
  for (int i = 0; i < 16; ++i) {
    if (std::abs(cells_[i] - other.cells_[i]) > tolerance) {
      return false;
    }
  }
  return true;
}

Surface::~Surface() = default;
std::string Surface::objectType() const {
  return "adsk::core::Surface";
}
Plane::~Plane() = default;
std::string Plane::objectType() const {
  return "adsk::core::Plane";
}
Cylinder::~Cylinder() = default;
std::string Cylinder::objectType() const {
  return "adsk::core::Cylinder";
}
Cone::~Cone() = default;
std::string Cone::objectType() const {
  return "adsk::core::Cone";
}
Sphere::~Sphere() = default;
std::string Sphere::objectType() const {
  return "adsk::core::Sphere";
}
Torus::~Torus() = default;
std::string Torus::objectType() const {
  return "adsk::core::Torus";
}
SurfaceEvaluator::~SurfaceEvaluator() = default;

Curve3D::~Curve3D() = default;
std::string Curve3D::objectType() const {
  return "adsk::core::Curve3D";
}
Line3D::~Line3D() = default;
std::string Line3D::objectType() const {
  return "adsk::core::Line3D";
}
Circle3D::~Circle3D() = default;
std::string Circle3D::objectType() const {
  return "adsk::core::Circle3D";
}
Arc3D::~Arc3D() = default;
std::string Arc3D::objectType() const {
  return "adsk::core::Arc3D";
}

}  // namespace host::core
