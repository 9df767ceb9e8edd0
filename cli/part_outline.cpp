#include "part_outline.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <gp_Trsf.hxx>

#include "host/occt/brep.h"

namespace vantor::cli {

namespace {

constexpr double MM_PER_CM = 10.0;

gp_Trsf model_to_wcs(const host::sim::SimSetup& setup) {
  host::core::Matrix3D matrix = setup.workCoordinateSystem();
  matrix.invert();
  gp_Trsf transform;
  transform.SetValues(matrix.getCell(0, 0), matrix.getCell(0, 1), matrix.getCell(0, 2),
                      matrix.getCell(0, 3), matrix.getCell(1, 0), matrix.getCell(1, 1),
                      matrix.getCell(1, 2), matrix.getCell(1, 3), matrix.getCell(2, 0),
                      matrix.getCell(2, 1), matrix.getCell(2, 2), matrix.getCell(2, 3));
  return transform;
}

}  // namespace

std::vector<std::vector<host::post::Point2>> part_outline_in_wcs(const host::sim::SimSetup& setup) {
  Bnd_Box box;
  const gp_Trsf transform = model_to_wcs(setup);
  for (const auto& model : setup.modelList()) {
    const auto body = host::fusion::BRepBody::cast(model);
    if (!body) {
      continue;
    }
    const TopoDS_Shape placed =
        BRepBuilderAPI_Transform(host::occt::shapeOf(body), transform, true).Shape();
    BRepBndLib::AddOptimal(placed, box, false, false);
  }
  if (box.IsVoid()) {
    return {};
  }
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  box.Get(x0, y0, z0, x1, y1, z1);
  x0 *= MM_PER_CM;
  y0 *= MM_PER_CM;
  x1 *= MM_PER_CM;
  y1 *= MM_PER_CM;
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

}  // namespace vantor::cli
