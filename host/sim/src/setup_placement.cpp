#include "host/sim/setup_placement.h"

#include "host/occt/placement.h"

namespace host::sim {

std::vector<core::Ptr<fusion::BRepBody>> placedBodies(const SimSetup& setup) {
  std::vector<core::Ptr<fusion::BRepBody>> bodies;
  for (const auto& model : setup.modelList()) {
    if (const auto body = fusion::BRepBody::cast(model)) {
      bodies.push_back(body);
    } else if (const auto occurrence = fusion::Occurrence::cast(model)) {
      if (const auto proxy = occurrence->createForAssemblyContext(core::Matrix3D::create())) {
        for (const auto& placed : proxy->bRepBodies()) {
          bodies.push_back(placed);
        }
      }
    }
  }
  return bodies;
}

gp_Trsf modelToWcs(const SimSetup& setup) {
  core::Matrix3D matrix = setup.workCoordinateSystem();
  matrix.invert();
  return occt::toTrsf(matrix, "Setup.workCoordinateSystem");
}

}  // namespace host::sim
