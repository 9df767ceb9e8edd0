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

core::Ptr<core::Surface> plainSurface(SurfaceTypes type, const std::shared_ptr<BodyArena>& arena) {
  return BodyArena::make<core::Surface>(arena, type);
}

}  // namespace

core::Ptr<core::Surface> surfaceOf(const TopoDS_Face& face,
                                   const std::shared_ptr<BodyArena>& arena) {
  const BRepAdaptor_Surface surface(face, false);
  switch (surface.GetType()) {
    case GeomAbs_Plane: {
      const gp_Pln plane = surface.Plane();
      return BodyArena::make<core::Plane>(arena, toPoint(plane.Location()),
                                          toVector(parametricNormal(plane.Position())));
    }
    case GeomAbs_Cylinder: {
      const gp_Cylinder cylinder = surface.Cylinder();
      return BodyArena::make<core::Cylinder>(arena, toPoint(cylinder.Location()),
                                             toVector(cylinder.Axis().Direction()),
                                             cylinder.Radius());
    }
    case GeomAbs_Cone: {
      const gp_Cone cone = surface.Cone();
      return BodyArena::make<core::Cone>(arena, toPoint(cone.Location()),
                                         toVector(cone.Axis().Direction()), cone.RefRadius(),
                                         cone.SemiAngle());
    }
    case GeomAbs_Sphere: {
      const gp_Sphere sphere = surface.Sphere();
      return BodyArena::make<core::Sphere>(arena, toPoint(sphere.Location()), sphere.Radius());
    }
    case GeomAbs_Torus: {
      const gp_Torus torus = surface.Torus();
      return BodyArena::make<core::Torus>(arena, toPoint(torus.Location()),
                                          toVector(torus.Axis().Direction()), torus.MajorRadius(),
                                          torus.MinorRadius());
    }
    case GeomAbs_SurfaceOfExtrusion:
      // An extruded ellipse is what the host calls an elliptical cylinder.
      if (surface.BasisCurve()->GetType() == GeomAbs_Ellipse) {
        return plainSurface(SurfaceTypes::EllipticalCylinderSurfaceType, arena);
      }
      return plainSurface(SurfaceTypes::NurbsSurfaceType, arena);
    default:
      // Free-form, revolved, offset and other surfaces: the host presents them all as NURBS.
      return plainSurface(SurfaceTypes::NurbsSurfaceType, arena);
  }
}

}  // namespace host::occt
