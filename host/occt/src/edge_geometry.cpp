#include "edge_geometry.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <optional>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <gp_Circ.hxx>

#include "circle_fit.h"
#include "conversions.h"

namespace host::occt {

namespace {

using core::Curve3DTypes;

// Parameter span below a whole turn that still counts as a full circle (radians).
constexpr double kFullTurnTolerance = 1e-7;

core::Ptr<core::Curve3D> circleOrArc(const gp_Circ& circle, double startAngle, double endAngle,
                                     const std::shared_ptr<BodyArena>& arena) {
  const core::Point3D center = toPoint(circle.Location());
  const core::Vector3D normal = toVector(circle.Axis().Direction());
  if (endAngle - startAngle >= 2.0 * std::numbers::pi - kFullTurnTolerance) {
    return BodyArena::make<core::Circle3D>(arena, center, normal, circle.Radius());
  }
  return BodyArena::make<core::Arc3D>(arena, center, normal, circle.Radius(), startAngle, endAngle);
}

// A spline edge that runs along a circle is a circle or an arc to the host; anything else is
// NURBS.
core::Ptr<core::Curve3D> freeFormCurve(const BRepAdaptor_Curve& curve, const TopoDS_Edge& edge,
                                       const std::shared_ptr<BodyArena>& arena) {
  const double first = curve.FirstParameter();
  const double last = curve.LastParameter();
  const double tolerance = BRep_Tool::Tolerance(edge);
  const std::optional<gp_Circ> circle = circleAlong(curve, first, last, tolerance);
  if (!circle) {
    return BodyArena::make<core::Curve3D>(arena, Curve3DTypes::NurbsCurve3DCurveType);
  }
  const gp_Pnt start = curve.Value(first);
  const gp_Pnt end = curve.Value(last);
  const double startAngle = ElCLib::Parameter(*circle, start);
  if (start.Distance(end) <= std::max(tolerance, 1e-6 * circle->Radius())) {
    return circleOrArc(*circle, startAngle, startAngle + 2.0 * std::numbers::pi, arena);
  }
  // The fitted circle turns the way the curve runs, so the arc sweeps forward from the start.
  double endAngle = ElCLib::Parameter(*circle, end);
  while (endAngle <= startAngle) {
    endAngle += 2.0 * std::numbers::pi;
  }
  return circleOrArc(*circle, startAngle, endAngle, arena);
}

}  // namespace

core::Ptr<core::Curve3D> curveOf(const TopoDS_Edge& edge, const std::shared_ptr<BodyArena>& arena) {
  const BRepAdaptor_Curve curve(edge);
  switch (curve.GetType()) {
    case GeomAbs_Line:
      return BodyArena::make<core::Line3D>(arena, toPoint(curve.Value(curve.FirstParameter())),
                                           toPoint(curve.Value(curve.LastParameter())));
    case GeomAbs_Circle:
      return circleOrArc(curve.Circle(), curve.FirstParameter(), curve.LastParameter(), arena);
    case GeomAbs_Ellipse: {
      const bool whole = curve.LastParameter() - curve.FirstParameter() >=
                         2.0 * std::numbers::pi - kFullTurnTolerance;
      return BodyArena::make<core::Curve3D>(
          arena, whole ? Curve3DTypes::Ellipse3DCurveType : Curve3DTypes::EllipticalArc3DCurveType);
    }
    case GeomAbs_BSplineCurve:
    case GeomAbs_BezierCurve:
      return freeFormCurve(curve, edge, arena);
    default:
      // Parabolas, hyperbolas, offset curves: NURBS to the host.
      return BodyArena::make<core::Curve3D>(arena, Curve3DTypes::NurbsCurve3DCurveType);
  }
}

core::Point3D middleOf(const TopoDS_Edge& edge) {
  const BRepAdaptor_Curve curve(edge);
  return toPoint(curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter())));
}

}  // namespace host::occt
