#include "model_top.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include "host/occt/brep.h"

namespace host::sim {

namespace {

constexpr double kMmPerCm = 10.0;

// The body is placed in the WCS by a location, which its geometry is read through: nothing of
// the part is copied.
void addBody(const core::Ptr<fusion::BRepBody>& body, const TopLoc_Location& modelToWcs,
             Bnd_Box& box) {
  BRepBndLib::AddOptimal(occt::shapeOf(body).Moved(modelToWcs), box, false, false);
}

}  // namespace

std::optional<double> modelTopInWcsMm(const SimSetup& setup) {
  core::Matrix3D matrix = setup.workCoordinateSystem();
  matrix.invert();
  gp_Trsf modelToWcs;
  modelToWcs.SetValues(matrix.getCell(0, 0), matrix.getCell(0, 1), matrix.getCell(0, 2),
                       matrix.getCell(0, 3), matrix.getCell(1, 0), matrix.getCell(1, 1),
                       matrix.getCell(1, 2), matrix.getCell(1, 3), matrix.getCell(2, 0),
                       matrix.getCell(2, 1), matrix.getCell(2, 2), matrix.getCell(2, 3));
  const TopLoc_Location placement(modelToWcs);
  Bnd_Box box;
  for (const auto& model : setup.modelList()) {
    if (const auto body = fusion::BRepBody::cast(model)) {
      addBody(body, placement, box);
    } else if (const auto occurrence = fusion::Occurrence::cast(model)) {
      for (const auto& placedBody : occurrence->bRepBodies()) {
        addBody(placedBody, placement, box);
      }
    }
  }
  if (box.IsVoid()) {
    return std::nullopt;
  }
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  box.Get(x0, y0, z0, x1, y1, z1);
  return z1 * kMmPerCm;
}

}  // namespace host::sim
