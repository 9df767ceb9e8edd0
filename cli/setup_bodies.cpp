#include "setup_bodies.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>

#include "host/occt/brep.h"
#include "host/sim/setup_placement.h"

namespace vantor::cli {

namespace {

constexpr double MM_PER_CM = 10.0;

}  // namespace

std::vector<host::cam::verify::SetupBody> setup_bodies_in_wcs(const host::sim::SimSetup& setup) {
  // Model coordinates (cm) to the setup's WCS in mm: the scale needs copies of the shapes.
  gp_Trsf scale;
  scale.SetScale(gp_Pnt(0.0, 0.0, 0.0), MM_PER_CM);
  const gp_Trsf transform = scale * host::sim::modelToWcs(setup);
  std::vector<host::cam::verify::SetupBody> placed;
  for (const auto& body : host::sim::placedBodies(setup)) {
    placed.push_back(
        {body->name(),
         BRepBuilderAPI_Transform(host::occt::shapeOf(body), transform, true).Shape()});
  }
  return placed;
}

}  // namespace vantor::cli
