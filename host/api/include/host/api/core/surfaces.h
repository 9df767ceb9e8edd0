#pragma once

#include <string>

#include "host/api/core/base.h"
#include "host/api/core/point3d.h"
#include "host/api/core/vector3d.h"

namespace host::core {

enum class SurfaceTypes {
  PlaneSurfaceType,
  CylinderSurfaceType,
  ConeSurfaceType,
  SphereSurfaceType,
  TorusSurfaceType,
  EllipticalCylinderSurfaceType,
  EllipticalConeSurfaceType,
  NurbsSurfaceType,
};

// The geometry under a face, in model space and centimetres. Kinds without their own class
// below (elliptical, NURBS, ...) are plain `Surface`s that only report their type.
class Surface : public Base {
 public:
  explicit Surface(SurfaceTypes type) : type_(type) {}
  ~Surface() override;
  std::string objectType() const override;
  SurfaceTypes surfaceType() const { return type_; }

 private:
  SurfaceTypes type_;
};

class Plane : public Surface {
 public:
  Plane(const Point3D& origin, const Vector3D& normal)
      : Surface(SurfaceTypes::PlaneSurfaceType), origin_(origin), normal_(normal) {}
  ~Plane() override;
  std::string objectType() const override;
  static Ptr<Plane> cast(const Ptr<Base>& object) { return castTo<Plane>(object); }

  const Point3D& origin() const { return origin_; }
  const Vector3D& normal() const { return normal_; }

 private:
  Point3D origin_;
  Vector3D normal_;
};

class Cylinder : public Surface {
 public:
  Cylinder(const Point3D& origin, const Vector3D& axis, double radius)
      : Surface(SurfaceTypes::CylinderSurfaceType), origin_(origin), axis_(axis), radius_(radius) {}
  ~Cylinder() override;
  std::string objectType() const override;
  static Ptr<Cylinder> cast(const Ptr<Base>& object) { return castTo<Cylinder>(object); }

  const Point3D& origin() const { return origin_; }
  const Vector3D& axis() const { return axis_; }
  double radius() const { return radius_; }

 private:
  Point3D origin_;
  Vector3D axis_;
  double radius_;
};

class Cone : public Surface {
 public:
  Cone(const Point3D& origin, const Vector3D& axis, double radius, double halfAngle)
      : Surface(SurfaceTypes::ConeSurfaceType),
        origin_(origin),
        axis_(axis),
        radius_(radius),
        halfAngle_(halfAngle) {}
  ~Cone() override;
  std::string objectType() const override;
  static Ptr<Cone> cast(const Ptr<Base>& object) { return castTo<Cone>(object); }

  const Point3D& origin() const { return origin_; }
  const Vector3D& axis() const { return axis_; }
  // Radius at the origin, and the half angle in radians.
  double radius() const { return radius_; }
  double halfAngle() const { return halfAngle_; }

 private:
  Point3D origin_;
  Vector3D axis_;
  double radius_;
  double halfAngle_;
};

class Sphere : public Surface {
 public:
  Sphere(const Point3D& origin, double radius)
      : Surface(SurfaceTypes::SphereSurfaceType), origin_(origin), radius_(radius) {}
  ~Sphere() override;
  std::string objectType() const override;
  static Ptr<Sphere> cast(const Ptr<Base>& object) { return castTo<Sphere>(object); }

  const Point3D& origin() const { return origin_; }
  double radius() const { return radius_; }

 private:
  Point3D origin_;
  double radius_;
};

class Torus : public Surface {
 public:
  Torus(const Point3D& origin, const Vector3D& axis, double majorRadius, double minorRadius)
      : Surface(SurfaceTypes::TorusSurfaceType),
        origin_(origin),
        axis_(axis),
        majorRadius_(majorRadius),
        minorRadius_(minorRadius) {}
  ~Torus() override;
  std::string objectType() const override;
  static Ptr<Torus> cast(const Ptr<Base>& object) { return castTo<Torus>(object); }

  const Point3D& origin() const { return origin_; }
  const Vector3D& axis() const { return axis_; }
  double majorRadius() const { return majorRadius_; }
  double minorRadius() const { return minorRadius_; }

 private:
  Point3D origin_;
  Vector3D axis_;
  double majorRadius_;
  double minorRadius_;
};

// Asks a face's surface for normals. The normal points out of the material: a face whose
// orientation is reversed against its surface gets the reversed surface normal.
class SurfaceEvaluator : public Base {
 public:
  ~SurfaceEvaluator() override;
  // Returns the success flag; on success `normal` is the unit outward normal at the point of
  // the surface nearest to `point`.
  virtual bool getNormalAtPoint(const Point3D& point, Vector3D& normal) const = 0;
};

}  // namespace host::core
