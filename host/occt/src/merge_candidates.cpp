#include "merge_candidates.h"

#include <cmath>

#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

namespace host::occt {

namespace {

// Looser than the merge's own tolerances (Precision::Confusion() and Precision::Angular()), so
// that anything the merge would join counts as a candidate.
constexpr double kLength = 1e-4;
constexpr double kAngle = 1e-4;

bool parallel(const gp_Dir& a, const gp_Dir& b) {
  return a.IsParallel(b, kAngle);
}

bool sameAxis(const gp_Ax1& a, const gp_Ax1& b) {
  return parallel(a.Direction(), b.Direction()) && gp_Lin(a).Distance(b.Location()) <= kLength;
}

Handle(Geom_Surface) surfaceOf(const TopoDS_Face& face) {
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  while (const auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) {
    surface = trimmed->BasisSurface();
  }
  if (!surface.IsNull() && !location.IsIdentity()) {
    surface = Handle(Geom_Surface)::DownCast(surface->Transformed(location.Transformation()));
  }
  return surface;
}

// False only when the two faces surely lie on different surfaces.
bool mayShareSurface(const TopoDS_Face& a, const TopoDS_Face& b) {
  TopLoc_Location la;
  TopLoc_Location lb;
  if (BRep_Tool::Surface(a, la) == BRep_Tool::Surface(b, lb) && la == lb) {
    return true;
  }
  const Handle(Geom_Surface) s = surfaceOf(a);
  const Handle(Geom_Surface) t = surfaceOf(b);
  if (s.IsNull() || t.IsNull()) {
    return true;
  }
  if (const auto p = Handle(Geom_Plane)::DownCast(s)) {
    const auto q = Handle(Geom_Plane)::DownCast(t);
    return q.IsNull() ? !t->IsKind(STANDARD_TYPE(Geom_ElementarySurface))
                      : parallel(p->Pln().Axis().Direction(), q->Pln().Axis().Direction()) &&
                            p->Pln().Distance(q->Pln().Location()) <= kLength;
  }
  if (!s->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) ||
      !t->IsKind(STANDARD_TYPE(Geom_ElementarySurface))) {
    return true;
  }
  if (s->DynamicType() != t->DynamicType()) {
    return false;
  }
  if (const auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) {
    const auto d = Handle(Geom_CylindricalSurface)::DownCast(t);
    return std::abs(c->Radius() - d->Radius()) <= kLength && sameAxis(c->Axis(), d->Axis());
  }
  if (const auto c = Handle(Geom_ConicalSurface)::DownCast(s)) {
    const auto d = Handle(Geom_ConicalSurface)::DownCast(t);
    return std::abs(c->SemiAngle() - d->SemiAngle()) <= kAngle &&
           c->Apex().Distance(d->Apex()) <= kLength && sameAxis(c->Axis(), d->Axis());
  }
  if (const auto c = Handle(Geom_SphericalSurface)::DownCast(s)) {
    const auto d = Handle(Geom_SphericalSurface)::DownCast(t);
    return std::abs(c->Radius() - d->Radius()) <= kLength &&
           c->Location().Distance(d->Location()) <= kLength;
  }
  if (const auto c = Handle(Geom_ToroidalSurface)::DownCast(s)) {
    const auto d = Handle(Geom_ToroidalSurface)::DownCast(t);
    return std::abs(c->MajorRadius() - d->MajorRadius()) <= kLength &&
           std::abs(c->MinorRadius() - d->MinorRadius()) <= kLength &&
           c->Location().Distance(d->Location()) <= kLength && sameAxis(c->Axis(), d->Axis());
  }
  return true;
}

Handle(Geom_Curve) curveOf(const TopoDS_Edge& edge) {
  TopLoc_Location location;
  double first = 0.0;
  double last = 0.0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
  while (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) {
    curve = trimmed->BasisCurve();
  }
  if (!curve.IsNull() && !location.IsIdentity()) {
    curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
  }
  return curve;
}

// False only when the two edges surely lie on different curves.
bool mayShareCurve(const TopoDS_Edge& a, const TopoDS_Edge& b) {
  const Handle(Geom_Curve) c = curveOf(a);
  const Handle(Geom_Curve) d = curveOf(b);
  if (c.IsNull() || d.IsNull()) {
    return true;
  }
  const auto line = Handle(Geom_Line)::DownCast(c);
  const auto otherLine = Handle(Geom_Line)::DownCast(d);
  const auto circle = Handle(Geom_Circle)::DownCast(c);
  const auto otherCircle = Handle(Geom_Circle)::DownCast(d);
  if ((!line.IsNull() || !circle.IsNull()) && (!otherLine.IsNull() || !otherCircle.IsNull())) {
    if (!line.IsNull() && !otherLine.IsNull()) {
      return sameAxis(line->Position(), otherLine->Position());
    }
    if (!circle.IsNull() && !otherCircle.IsNull()) {
      return std::abs(circle->Radius() - otherCircle->Radius()) <= kLength &&
             sameAxis(circle->Axis(), otherCircle->Axis()) &&
             circle->Location().Distance(otherCircle->Location()) <= kLength;
    }
    return false;  // a line and a circle
  }
  return true;
}

}  // namespace

bool mayMergeSameDomain(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
  for (int i = 1; i <= facesOfEdge.Extent(); ++i) {
    const TopTools_ListOfShape& faces = facesOfEdge(i);
    if (faces.Extent() < 2 || BRep_Tool::Degenerated(TopoDS::Edge(facesOfEdge.FindKey(i)))) {
      continue;
    }
    for (auto a = faces.cbegin(); a != faces.cend(); ++a) {
      for (auto b = std::next(a); b != faces.cend(); ++b) {
        if (!a->IsSame(*b) && mayShareSurface(TopoDS::Face(*a), TopoDS::Face(*b))) {
          return true;
        }
      }
    }
  }
  TopTools_IndexedDataMapOfShapeListOfShape edgesOfVertex;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, edgesOfVertex);
  for (int i = 1; i <= edgesOfVertex.Extent(); ++i) {
    const TopTools_ListOfShape& edges = edgesOfVertex(i);
    if (edges.Extent() != 2) {
      continue;
    }
    const TopoDS_Edge& a = TopoDS::Edge(edges.First());
    const TopoDS_Edge& b = TopoDS::Edge(edges.Last());
    if (!BRep_Tool::Degenerated(a) && !BRep_Tool::Degenerated(b) && mayShareCurve(a, b)) {
      return true;
    }
  }
  return false;
}

}  // namespace host::occt
