#include "model_top.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/occt/brep.h"
#include "host/sim/setup_placement.h"

namespace host::sim {

namespace {

constexpr double kMmPerCm = 10.0;
// Surfaces are meshed to within this of the true shape (cm); the height field adds nothing
// for it, the travel gap above material covers it many times.
constexpr double kMeshDeflectionCm = 0.01;
// Cells of the height field: about this side, but never more than this many along a side.
constexpr double kCellMm = 0.5;
constexpr double kMostCellsAlongASide = 2048.0;

// The setup's bodies placed in the WCS by their location: the geometry stays the model's own.
std::vector<TopoDS_Shape> placedShapes(const SimSetup& setup) {
  const TopLoc_Location modelToWcs(sim::modelToWcs(setup));
  std::vector<TopoDS_Shape> shapes;
  for (const auto& body : placedBodies(setup)) {
    const TopoDS_Shape shape = occt::shapeOf(body);
    if (!shape.IsNull()) {
      shapes.push_back(shape.Moved(modelToWcs));
    }
  }
  return shapes;
}

// Every face's triangles raise the field; false when a face could not be meshed, as then the
// field would miss material.
bool raiseByMesh(const TopoDS_Shape& placed, cam::toolpath::HeightField& field) {
  // The mesh goes onto faces of a copy of the topology alone (the surfaces and curves are
  // shared), so the model's own faces stay without triangles.
  const TopoDS_Shape shape = BRepBuilderAPI_Copy(placed, /*copyGeom=*/false).Shape();
  BRepMesh_IncrementalMesh mesh(shape, kMeshDeflectionCm, false, 0.5, false);
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangles =
        BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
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

std::shared_ptr<const cam::toolpath::HeightField> heightsOf(const std::vector<TopoDS_Shape>& shapes,
                                                            const Bnd_Box& box) {
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  box.Get(x0, y0, z0, x1, y1, z1);
  const double width = (x1 - x0) * kMmPerCm, depth = (y1 - y0) * kMmPerCm;
  if (!std::isfinite(width) || !std::isfinite(depth)) {
    return nullptr;
  }
  const double cell =
      std::max({kCellMm, width / kMostCellsAlongASide, depth / kMostCellsAlongASide});
  auto field = std::make_shared<cam::toolpath::HeightField>(
      cam::toolpath::Point2{x0 * kMmPerCm, y0 * kMmPerCm}, cell,
      static_cast<std::size_t>(width / cell) + 1, static_cast<std::size_t>(depth / cell) + 1,
      z0 * kMmPerCm);
  try {
    for (const TopoDS_Shape& shape : shapes) {
      if (!raiseByMesh(shape, *field)) {
        return nullptr;
      }
    }
  } catch (const Standard_Failure&) {
    return nullptr;
  }
  return field;
}

}  // namespace

PartInWcs partInWcs(const SimSetup& setup) {
  const std::vector<TopoDS_Shape> shapes = placedShapes(setup);
  Bnd_Box box;
  for (const TopoDS_Shape& shape : shapes) {
    BRepBndLib::AddOptimal(shape, box, false, false);
  }
  PartInWcs part;
  if (box.IsVoid()) {
    return part;
  }
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  box.Get(x0, y0, z0, x1, y1, z1);
  part.top = z1 * kMmPerCm;
  part.heights = heightsOf(shapes, box);
  return part;
}

}  // namespace host::sim
