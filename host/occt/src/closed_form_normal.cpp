#include "closed_form_normal.h"

#include <cmath>

#include <GeomAdaptor_Surface.hxx>
#include <Precision.hxx>
#include <gp_Ax3.hxx>

namespace host::occt {

namespace {

// Closer than this (cm) to an axis, an apex or a centre, the nearest surface point is not
// unique or its normal not defined.
const double kDegenerate = Precision::Confusion();

// +1 when the frame is right-handed, where dP/du x dP/dv runs along the frame's axis (plane),
// away from the axis (cylinder, cone, sphere) or away from the tube's centre (torus); -1 when
// the frame is left-handed, as a mirrored or some imported surfaces have.
double senseOf(const gp_Ax3& frame) {
  return frame.Direct() ? 1.0 : -1.0;
}

// `vector` scaled to unit length and turned by `sense`, or nothing when it is no longer than
// `shortest`.
std::optional<gp_XYZ> unit(const gp_XYZ& vector, double sense, double shortest = kDegenerate) {
  const double length = vector.Modulus();
  if (!(length > shortest)) {
    return std::nullopt;
  }
  return vector * (sense / length);
}

}  // namespace

std::optional<ClosedFormNormal> ClosedFormNormal::of(const Handle(Geom_Surface) & surface) {
  if (surface.IsNull()) {
    return std::nullopt;
  }
  // The adaptor sees through a trimmed surface to the elementary one it trims.
  const GeomAdaptor_Surface adaptor(surface);
  switch (adaptor.GetType()) {
    case GeomAbs_Plane: {
      const gp_Ax3 frame = adaptor.Plane().Position();
      return ClosedFormNormal(Plane{frame.XDirection().Crossed(frame.YDirection()).XYZ()});
    }
    case GeomAbs_Cylinder: {
      const gp_Cylinder cylinder = adaptor.Cylinder();
      const gp_Ax3& frame = cylinder.Position();
      return ClosedFormNormal(
          Cylinder{frame.Location().XYZ(), frame.Direction().XYZ(), senseOf(frame)});
    }
    case GeomAbs_Cone: {
      const gp_Cone cone = adaptor.Cone();
      const gp_Ax3& frame = cone.Position();
      return ClosedFormNormal(Cone{cone.Apex().XYZ(), frame.Direction().XYZ(),
                                   std::sin(cone.SemiAngle()), std::cos(cone.SemiAngle()),
                                   senseOf(frame)});
    }
    case GeomAbs_Sphere: {
      const gp_Sphere sphere = adaptor.Sphere();
      return ClosedFormNormal(Sphere{sphere.Location().XYZ(), senseOf(sphere.Position())});
    }
    case GeomAbs_Torus: {
      const gp_Torus torus = adaptor.Torus();
      if (!(torus.MajorRadius() > torus.MinorRadius())) {
        // A tube crossing the axis folds the surface onto itself: left to the projection.
        return std::nullopt;
      }
      const gp_Ax3& frame = torus.Position();
      return ClosedFormNormal(Torus{frame.Location().XYZ(), frame.Direction().XYZ(),
                                    torus.MajorRadius(), senseOf(frame)});
    }
    default:
      return std::nullopt;
  }
}

std::optional<gp_XYZ> ClosedFormNormal::at(const gp_XYZ& point) const {
  return std::visit([&point](const auto& surface) { return normalOf(surface, point); }, kind_);
}

std::optional<gp_XYZ> ClosedFormNormal::normalOf(const Plane& plane, const gp_XYZ& /*point*/) {
  return plane.normal;
}

std::optional<gp_XYZ> ClosedFormNormal::normalOf(const Cylinder& cylinder, const gp_XYZ& point) {
  // Straight out from the axis (for a right-handed frame).
  const gp_XYZ fromOrigin = point - cylinder.origin;
  const gp_XYZ radial = fromOrigin - cylinder.axis * fromOrigin.Dot(cylinder.axis);
  return unit(radial, cylinder.sense);
}

std::optional<gp_XYZ> ClosedFormNormal::normalOf(const Cone& cone, const gp_XYZ& point) {
  // In the plane through the axis and the point, with coordinates (distance from the axis
  // towards the point, height above the apex), the cone (both nappes) is two lines through
  // the apex with directions (sin a, cos a) and (-sin a, cos a). The nearest surface point is
  // the foot on the nearer line; the normal there is the gradient of
  // radius^2 cos^2 a - height^2 sin^2 a, which runs along dP/du x dP/dv on both nappes.
  const gp_XYZ fromApex = point - cone.apex;
  const double height = fromApex.Dot(cone.axis);
  const gp_XYZ radial = fromApex - cone.axis * height;
  const double radius = radial.Modulus();
  if (radius <= kDegenerate) {
    return std::nullopt;
  }
  const double sinA = cone.sinAngle;
  const double cosA = cone.cosAngle;
  const bool nearerFirstLine =
      std::abs(radius * cosA - height * sinA) <= std::abs(radius * cosA + height * sinA);
  const double side = nearerFirstLine ? sinA : -sinA;
  const double along = radius * side + height * cosA;
  if (std::abs(along) <= kDegenerate) {
    return std::nullopt;  // the nearest point is the apex
  }
  const double footRadius = along * side;
  const double footHeight = along * cosA;
  const gp_XYZ gradient =
      radial * (footRadius * cosA * cosA / radius) - cone.axis * (footHeight * sinA * sinA);
  // Away from the apex and the axis the gradient is |along sin a cos a| long, never zero.
  return unit(gradient, cone.sense, 0.0);
}

std::optional<gp_XYZ> ClosedFormNormal::normalOf(const Sphere& sphere, const gp_XYZ& point) {
  return unit(point - sphere.centre, sphere.sense);
}

std::optional<gp_XYZ> ClosedFormNormal::normalOf(const Torus& torus, const gp_XYZ& point) {
  // Straight out from the nearest point of the tube's centre circle.
  const gp_XYZ fromCentre = point - torus.centre;
  const gp_XYZ radial = fromCentre - torus.axis * fromCentre.Dot(torus.axis);
  const double radius = radial.Modulus();
  if (radius <= kDegenerate) {
    return std::nullopt;
  }
  const gp_XYZ tubeCentre = torus.centre + radial * (torus.majorRadius / radius);
  return unit(point - tubeCentre, torus.sense);
}

}  // namespace host::occt
