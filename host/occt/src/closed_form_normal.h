#pragma once

#include <optional>
#include <variant>

#include <Geom_Surface.hxx>
#include <gp_XYZ.hxx>

namespace host::occt {

// Normals of the elementary surfaces (plane, cylinder, cone, sphere, torus) in closed form: a
// few flops per point instead of a general projection onto the surface. The frame of the
// surface is read once, when the face's evaluator is made.
//
// The normal is the surface's parametric one, dP/du x dP/dv, at the point of the surface
// nearest the given point, exactly as a projection followed by a derivative evaluation gives
// it: along the frame's axis, the radius or the tube radius for a right-handed frame, and
// against it for a left-handed one. Where the nearest point is not unique or the normal is
// not defined (a point on a cylinder's axis, a cone's apex, a sphere's centre) there is no
// closed-form answer and the caller falls back to the projection.
class ClosedFormNormal {
 public:
  // Nothing for a surface without a closed form here: free-form, offset, extruded or revolved
  // surfaces, and tori whose tube crosses their axis.
  static std::optional<ClosedFormNormal> of(const Handle(Geom_Surface) & surface);

  // The unit normal nearest `point`, or nothing at a degenerate point.
  std::optional<gp_XYZ> at(const gp_XYZ& point) const;

 private:
  struct Plane {
    gp_XYZ normal;
  };
  struct Cylinder {
    gp_XYZ origin;
    gp_XYZ axis;
    double sense;
  };
  struct Cone {
    gp_XYZ apex;
    gp_XYZ axis;
    double sinAngle;
    double cosAngle;
    double sense;
  };
  struct Sphere {
    gp_XYZ centre;
    double sense;
  };
  struct Torus {
    gp_XYZ centre;
    gp_XYZ axis;
    double majorRadius;
    double sense;
  };
  using Kind = std::variant<Plane, Cylinder, Cone, Sphere, Torus>;

  explicit ClosedFormNormal(Kind kind) : kind_(kind) {}

  static std::optional<gp_XYZ> normalOf(const Plane& plane, const gp_XYZ& point);
  static std::optional<gp_XYZ> normalOf(const Cylinder& cylinder, const gp_XYZ& point);
  static std::optional<gp_XYZ> normalOf(const Cone& cone, const gp_XYZ& point);
  static std::optional<gp_XYZ> normalOf(const Sphere& sphere, const gp_XYZ& point);
  static std::optional<gp_XYZ> normalOf(const Torus& torus, const gp_XYZ& point);

  Kind kind_;
};

}  // namespace host::occt
