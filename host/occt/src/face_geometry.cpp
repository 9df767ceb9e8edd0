#include "face_geometry.h"

#include <memory>

#include <Adaptor3d_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <gp_Ax3.hxx>

#include "conversions.h"

namespace host::occt {

namespace {

using core::SurfaceTypes;

// The direction the surface's parametric normal (dU x dV) takes on an elementary surface: its
// axis for a right-handed frame, against it for a left-handed one.
gp_Dir parametricNormal(const gp_Ax3& position) {
  return position.Direct() ? position.Direction() : position.Direction().Reversed();
}

core::Ptr<core::Surface> plainSurface(SurfaceTypes type) {
  return std::make_shared<core::Surface>(type);
}

}  // namespace

core::Ptr<core::Surface> surfaceOf(const TopoDS_Face& face) {
  const BRepAdaptor_Surface surface(face, false);
  switch (surface.GetType()) {
    case GeomAbs_Plane: {
      const gp_Pln plane = surface.Plane();
      return std::make_shared<core::Plane>(toPoint(plane.Location()),
                                           toVector(parametricNormal(plane.Position())));
    }
    case GeomAbs_Cylinder: {
      const gp_Cylinder cylinder = surface.Cylinder();
      return std::make_shared<core::Cylinder>(
          toPoint(cylinder.Location()), toVector(cylinder.Axis().Direction()), cylinder.Radius());
    }
    case GeomAbs_Cone: {
      const gp_Cone cone = surface.Cone();
      return std::make_shared<core::Cone>(toPoint(cone.Location()),
                                          toVector(cone.Axis().Direction()), cone.RefRadius(),
                                          cone.SemiAngle());
    }
    case GeomAbs_Sphere: {
      const gp_Sphere sphere = surface.Sphere();
      return std::make_shared<core::Sphere>(toPoint(sphere.Location()), sphere.Radius());
    }
    case GeomAbs_Torus: {
      const gp_Torus torus = surface.Torus();
      return std::make_shared<core::Torus>(toPoint(torus.Location()),
                                           toVector(torus.Axis().Direction()), torus.MajorRadius(),
                                           torus.MinorRadius());
    }
    case GeomAbs_SurfaceOfExtrusion:
      // An extruded ellipse is what the host calls an elliptical cylinder.
      if (surface.BasisCurve()->GetType() == GeomAbs_Ellipse) {
        return plainSurface(SurfaceTypes::EllipticalCylinderSurfaceType);
      }
      return plainSurface(SurfaceTypes::NurbsSurfaceType);
    default:
      // Free-form, revolved, offset and other surfaces: the host presents them all as NURBS.
      return plainSurface(SurfaceTypes::NurbsSurfaceType);
  }
}

}  // namespace host::occt
