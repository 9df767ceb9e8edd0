#include "edge_geometry.h"

#include <memory>
#include <numbers>

#include <BRepAdaptor_Curve.hxx>
#include <gp_Circ.hxx>

#include "conversions.h"

namespace host::occt {

namespace {

using core::Curve3DTypes;

// Parameter span below a whole turn that still counts as a full circle (radians).
constexpr double kFullTurnTolerance = 1e-9;

core::Ptr<core::Curve3D> circleOrArc(const BRepAdaptor_Curve& curve) {
  const gp_Circ circle = curve.Circle();
  const double first = curve.FirstParameter();
  const double last = curve.LastParameter();
  const core::Point3D center = toPoint(circle.Location());
  const core::Vector3D normal = toVector(circle.Axis().Direction());
  if (last - first >= 2.0 * std::numbers::pi - kFullTurnTolerance) {
    return std::make_shared<core::Circle3D>(center, normal, circle.Radius());
  }
  return std::make_shared<core::Arc3D>(center, normal, circle.Radius(), first, last);
}

}  // namespace

core::Ptr<core::Curve3D> curveOf(const TopoDS_Edge& edge) {
  const BRepAdaptor_Curve curve(edge);
  switch (curve.GetType()) {
    case GeomAbs_Line:
      return std::make_shared<core::Line3D>(toPoint(curve.Value(curve.FirstParameter())),
                                            toPoint(curve.Value(curve.LastParameter())));
    case GeomAbs_Circle:
      return circleOrArc(curve);
    case GeomAbs_Ellipse: {
      const bool whole = curve.LastParameter() - curve.FirstParameter() >=
                         2.0 * std::numbers::pi - kFullTurnTolerance;
      return std::make_shared<core::Curve3D>(whole ? Curve3DTypes::Ellipse3DCurveType
                                                   : Curve3DTypes::EllipticalArc3DCurveType);
    }
    default:
      // Splines, conics other than circles and ellipses, offset curves: NURBS to the host.
      return std::make_shared<core::Curve3D>(Curve3DTypes::NurbsCurve3DCurveType);
  }
}

core::Point3D middleOf(const TopoDS_Edge& edge) {
  const BRepAdaptor_Curve curve(edge);
  return toPoint(curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter())));
}

}  // namespace host::occt
