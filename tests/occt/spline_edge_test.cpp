// Files often store circles as rational B-splines; the host presents such edges as circles and
// arcs, and every other spline as NURBS.
#include <gtest/gtest.h>

#include <numbers>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include "geometry_queries.h"
#include "host/occt/brep.h"

namespace occt_test {
namespace {

using host::core::Arc3D;
using host::core::Circle3D;
using host::core::Curve3DTypes;

constexpr double kTol = 1e-9;

Handle(Geom_Circle) circleAt(double x, double y, double z, double radius) {
  return new Geom_Circle(gp_Ax2(gp_Pnt(x, y, z), gp::DZ()), radius);
}

Ptr<BRepEdge> onlyEdge(const Ptr<BRepBody>& body) {
  EXPECT_EQ(body->edges().count(), 1u);
  return body->edges().item(0);
}

TEST(SplineEdges, ClosedSplineAlongACircleIsAFullCircle) {
  const Handle(Geom_BSplineCurve) spline =
      GeomConvert::CurveToBSplineCurve(circleAt(1.0, 2.0, 3.0, 0.5));
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(spline);
  const TopoDS_Face disk = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(1.0, 2.0, 3.0), gp::DZ()),
                                                   BRepBuilderAPI_MakeWire(edge).Wire());
  const Ptr<BRepBody> body = host::occt::makeBody(disk, "Disk");

  const auto circle = Circle3D::cast(onlyEdge(body)->geometry());
  ASSERT_NE(circle, nullptr);
  EXPECT_NEAR(circle->center().x(), 1.0, kTol);
  EXPECT_NEAR(circle->center().y(), 2.0, kTol);
  EXPECT_NEAR(circle->center().z(), 3.0, kTol);
  EXPECT_NEAR(circle->radius(), 0.5, kTol);
  EXPECT_NEAR(std::abs(circle->normal().z()), 1.0, kTol);
  // And the disk's edge list and the edge's faces meet.
  EXPECT_EQ(body->faces().item(0)->edges().item(0), body->edges().item(0));
}

TEST(SplineEdges, OpenSplineAlongACircleIsAnArcSweepingItsAngle) {
  const Handle(Geom_TrimmedCurve) quarter =
      new Geom_TrimmedCurve(circleAt(0.0, 0.0, 0.0, 2.0), 0.0, std::numbers::pi / 2.0);
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(GeomConvert::CurveToBSplineCurve(quarter));
  const auto arc = Arc3D::cast(onlyEdge(host::occt::makeBody(edge, "Arc"))->geometry());
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->radius(), 2.0, kTol);
  EXPECT_NEAR(arc->center().x(), 0.0, kTol);
  EXPECT_NEAR(arc->endAngle() - arc->startAngle(), std::numbers::pi / 2.0, 1e-9);
}

TEST(SplineEdges, FreeFormSplineIsNurbs) {
  TColgp_Array1OfPnt points(1, 4);
  points.SetValue(1, gp_Pnt(0.0, 0.0, 0.0));
  points.SetValue(2, gp_Pnt(1.0, 1.0, 0.0));
  points.SetValue(3, gp_Pnt(2.0, 0.2, 0.0));
  points.SetValue(4, gp_Pnt(3.0, 2.0, 0.0));
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve());
  EXPECT_EQ(onlyEdge(host::occt::makeBody(edge, "Wiggle"))->geometry()->curveType(),
            Curve3DTypes::NurbsCurve3DCurveType);
}

TEST(SplineEdges, LineEdgeRunsBetweenItsEnds) {
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(4, 4, 0));
  const Ptr<BRepEdge> line = onlyEdge(host::occt::makeBody(edge, "Line"));
  const auto geometry = host::core::Line3D::cast(line->geometry());
  ASSERT_NE(geometry, nullptr);
  EXPECT_NEAR(geometry->startPoint().x(), 1.0, kTol);
  EXPECT_NEAR(geometry->endPoint().y(), 4.0, kTol);
  EXPECT_NEAR(line->pointOnEdge().x(), 2.5, kTol);
  EXPECT_NEAR(line->pointOnEdge().y(), 2.0, kTol);
}

}  // namespace
}  // namespace occt_test
