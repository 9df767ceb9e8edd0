#include "model_top.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "heights_from_faces.h"
#include "host/occt/brep.h"
#include "host/sim/setup_placement.h"

namespace host::sim {

namespace {

constexpr double kMmPerCm = 10.0;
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
      if (!raiseByFaces(shape, *field)) {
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
