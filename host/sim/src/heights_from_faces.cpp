#include "heights_from_faces.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <optional>
#include <vector>

#include "host/occt/flat_faces.h"

namespace host::sim {

namespace {

using cam::toolpath::HeightField;
using cam::toolpath::Point2;

constexpr double kMmPerCm = 10.0;
// Surfaces are meshed, and outlines cut into chords, to within this of the true shape (cm). In
// height the field adds nothing for it: the travel gap above material covers it many times.
constexpr double kDeflectionCm = 0.01;
// Across, a chord may pass up to the deflection inside the true edge: the cells within that of
// an outline's chords are raised too, so that every cell the face reaches is.
constexpr double kOutlineMarginMm = kDeflectionCm * kMmPerCm;

Point2 inMm(double x, double y) {
  return {x * kMmPerCm, y * kMmPerCm};
}

// Every cell the flat face overlaps at all goes up to its height: the cells whose centre row
// crosses the face between two crossings of its outline (the scan), and every cell within the
// margin of the outline's chords, which takes the cells that the face only partly covers.
void raiseFlatFace(const occt::FlatOutline& outline, HeightField& field) {
  const double z = outline.z * kMmPerCm;
  const occt::FlatRows rows =
      occt::scanRows(outline, field.origin().y / kMmPerCm, field.cell() / kMmPerCm,
                     static_cast<int>(field.rows()));
  for (int row = rows.firstRow; row < rows.firstRow + rows.rowCount(); ++row) {
    const double* xs = rows.begin(row);
    const double* const end = rows.end(row);
    for (; xs + 1 < end; xs += 2) {
      field.raiseRow(static_cast<std::size_t>(row), xs[0] * kMmPerCm, xs[1] * kMmPerCm, z);
    }
  }
  const std::vector<double>& s = outline.segments;
  for (std::size_t k = 0; k + 3 < s.size(); k += 4) {
    field.raiseSegment(inMm(s[k], s[k + 1]), inMm(s[k + 2], s[k + 3]), z, kOutlineMarginMm);
  }
}

// A face parallel to Z shows nothing from above but its edges. Each is shared with the faces
// beside it, which raise the same cells; a wall standing higher than all of them (a sheet, a
// fin of a damaged body) still raises the cells along its top edge. False when an edge cannot
// be followed.
bool raiseEdgeOnFace(const TopoDS_Face& face, HeightField& field) {
  for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    if (BRep_Tool::Degenerated(edge)) {
      continue;
    }
    const std::vector<gp_Pnt> points = occt::pointsAlongEdge(edge, kDeflectionCm);
    if (points.empty()) {
      return false;
    }
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      const gp_Pnt& a = points[k];
      const gp_Pnt& b = points[k + 1];
      field.raiseSegment(inMm(a.X(), a.Y()), inMm(b.X(), b.Y()), std::max(a.Z(), b.Z()) * kMmPerCm,
                         kOutlineMarginMm);
    }
  }
  return true;
}

// Raises the field from the face's outline or edges; false when the face is to be meshed.
bool raiseWithoutMesh(const TopoDS_Face& face, HeightField& field) {
  switch (occt::faceViewOf(face)) {
    case occt::FaceView::Flat:
      if (const std::optional<occt::FlatOutline> outline =
              occt::flatOutlineOf(face, 0, kDeflectionCm)) {
        raiseFlatFace(*outline, field);
        return true;
      }
      return false;  // an outline that cannot be traced: the mesher decides
    case occt::FaceView::EdgeOn:
      try {
        return raiseEdgeOnFace(face, field);
      } catch (const Standard_Failure&) {
        return false;
      }
    case occt::FaceView::Surface:
      break;
  }
  return false;
}

// Every face's triangles raise the field; false when a face could not be meshed.
bool raiseByMesh(const TopoDS_Shape& faces, HeightField& field) {
  // The mesh goes onto faces of a copy of the topology alone (the surfaces and curves are
  // shared), so the model's own faces stay without triangles.
  const TopoDS_Shape shape = BRepBuilderAPI_Copy(faces, /*copyGeom=*/false).Shape();
  BRepMesh_IncrementalMesh mesh(shape, kDeflectionCm, false, 0.5, false);
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangles =
        BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location);
    if (triangles.IsNull()) {
      return false;
    }
    const gp_Trsf placement = location.Transformation();
    const auto node = [&](int index) {
      const gp_Pnt p = triangles->Node(index).Transformed(placement);
      return cam::toolpath::Point3{p.X() * kMmPerCm, p.Y() * kMmPerCm, p.Z() * kMmPerCm};
    };
    for (int i = 1; i <= triangles->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangles->Triangle(i).Get(a, b, c);
      field.raiseTriangle(node(a), node(b), node(c));
    }
  }
  return true;
}

}  // namespace

bool raiseByFaces(const TopoDS_Shape& placed, HeightField& field) {
  // Only the faces that need it are meshed: meshing a large flat face with many inner wires
  // costs more than linear time in them.
  BRep_Builder builder;
  TopoDS_Compound toMesh;
  builder.MakeCompound(toMesh);
  bool anyToMesh = false;
  for (TopExp_Explorer explorer(placed, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    if (!raiseWithoutMesh(face, field)) {
      builder.Add(toMesh, face);
      anyToMesh = true;
    }
  }
  return !anyToMesh || raiseByMesh(toMesh, field);
}

}  // namespace host::sim
