#include "setup_bodies.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>

#include "host/api/core/matrix3d.h"
#include "host/occt/brep.h"

namespace vantor::cli {

namespace {

constexpr double MM_PER_CM = 10.0;

// Model coordinates (cm) to the setup's WCS in mm.
gp_Trsf model_to_wcs_mm(const host::sim::SimSetup& setup) {
  host::core::Matrix3D matrix = setup.workCoordinateSystem();
  matrix.invert();
  gp_Trsf transform;
  transform.SetValues(matrix.getCell(0, 0), matrix.getCell(0, 1), matrix.getCell(0, 2),
                      matrix.getCell(0, 3), matrix.getCell(1, 0), matrix.getCell(1, 1),
                      matrix.getCell(1, 2), matrix.getCell(1, 3), matrix.getCell(2, 0),
                      matrix.getCell(2, 1), matrix.getCell(2, 2), matrix.getCell(2, 3));
  gp_Trsf scale;
  scale.SetScale(gp_Pnt(0.0, 0.0, 0.0), MM_PER_CM);
  return scale * transform;
}

}  // namespace

std::vector<host::cam::verify::SetupBody> setup_bodies_in_wcs(const host::sim::SimSetup& setup) {
  std::vector<host::core::Ptr<host::fusion::BRepBody>> bodies;
  for (const auto& model : setup.modelList()) {
    if (const auto body = host::fusion::BRepBody::cast(model)) {
      bodies.push_back(body);
    } else if (const auto occurrence = host::fusion::Occurrence::cast(model)) {
      // The proxy in the root context carries the bodies where the assembly places them.
      if (const auto proxy = occurrence->createForAssemblyContext(host::core::Matrix3D::create())) {
        for (const auto& placed : proxy->bRepBodies()) {
          bodies.push_back(placed);
        }
      }
    }
  }
  const gp_Trsf transform = model_to_wcs_mm(setup);
  std::vector<host::cam::verify::SetupBody> placed;
  for (const auto& body : bodies) {
    placed.push_back(
        {body->name(),
         BRepBuilderAPI_Transform(host::occt::shapeOf(body), transform, true).Shape()});
  }
  return placed;
}

}  // namespace vantor::cli
