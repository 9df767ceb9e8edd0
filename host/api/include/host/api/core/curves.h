/*
 * Models edge geometry as a Curve3D that carries a Curve3DTypes tag, fixed at construction.
 * Line3D, Circle3D and Arc3D pass their own tag up and add their shape data, all stored as given
 * with no checks. Callers read curveType, then use the matching class's cast to get at the data.
 * The remaining kinds exist only as tags on a plain Curve3D.
 */
#pragma once

#include <string>

#include "host/api/core/base.h"
#include "host/api/core/point3d.h"
#include "host/api/core/vector3d.h"

namespace host::core {

enum class Curve3DTypes {
  Line3DCurveType,
  Arc3DCurveType,
  Circle3DCurveType,
  Ellipse3DCurveType,
  EllipticalArc3DCurveType,
  InfiniteLine3DCurveType,
  NurbsCurve3DCurveType,
};

// The geometry under an edge, in model space and centimetres. Kinds without their own class
// below are plain `Curve3D`s that only report their type.
class Curve3D : public Base {
 public:
  // No setter exists, so the tag never changes after construction.
  explicit Curve3D(Curve3DTypes type) : type_(type) {}
  ~Curve3D() override;
  std::string objectType() const override;
  Curve3DTypes curveType() const { return type_; }

 private:
  Curve3DTypes type_;
};

class Line3D : public Curve3D {
 public:
  Line3D(const Point3D& startPoint, const Point3D& endPoint)
      : Curve3D(Curve3DTypes::Line3DCurveType), start_(startPoint), end_(endPoint) {}
  ~Line3D() override;
  std::string objectType() const override;
  // Uses dynamic_pointer_cast and so follows the real class, not the tag. A plain Curve3D built
  // with Line3DCurveType still casts to null.
  static Ptr<Line3D> cast(const Ptr<Base>& object) { return castTo<Line3D>(object); }

  const Point3D& startPoint() const { return start_; }
  const Point3D& endPoint() const { return end_; }

 private:
  Point3D start_;
  Point3D end_;
};

// A full circle. An edge that is only part of a circle is an `Arc3D`.
class Circle3D : public Curve3D {
 public:
  // The normal and radius are kept exactly as passed; nothing normalises the vector or checks that
  // the radius is positive.
  Circle3D(const Point3D& center, const Vector3D& normal, double radius)
      : Curve3D(Curve3DTypes::Circle3DCurveType),
        center_(center),
        normal_(normal),
        radius_(radius) {}
  ~Circle3D() override;
  std::string objectType() const override;
  static Ptr<Circle3D> cast(const Ptr<Base>& object) { return castTo<Circle3D>(object); }

  const Point3D& center() const { return center_; }
  const Vector3D& normal() const { return normal_; }
  double radius() const { return radius_; }

 private:
  Point3D center_;
  Vector3D normal_;
  double radius_;
};

class Arc3D : public Curve3D {
 public:
  Arc3D(const Point3D& center, const Vector3D& normal, double radius, double startAngle,
        double endAngle)
      : Curve3D(Curve3DTypes::Arc3DCurveType),
        center_(center),
        normal_(normal),
        radius_(radius),
        startAngle_(startAngle),
        endAngle_(endAngle) {}
  ~Arc3D() override;
  std::string objectType() const override;
  static Ptr<Arc3D> cast(const Ptr<Base>& object) { return castTo<Arc3D>(object); }

  const Point3D& center() const { return center_; }
  const Vector3D& normal() const { return normal_; }
  double radius() const { return radius_; }
  // Radians.
  double startAngle() const { return startAngle_; }
  // Radians as well; nothing checks its order against startAngle.
  double endAngle() const { return endAngle_; }

 private:
  Point3D center_;
  Vector3D normal_;
  double radius_;
  double startAngle_;
  double endAngle_;
};

}  // namespace host::core
