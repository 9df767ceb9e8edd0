#include "part_outline.h"

#include "host/occt/plan_view.h"
#include "host/sim/setup_placement.h"

namespace vantor::cli {

namespace {

std::vector<host::post::Polyline> polylines_of(const std::vector<host::occt::PlanPolyline>& lines) {
  std::vector<host::post::Polyline> out;
  out.reserve(lines.size());
  for (const auto& line : lines) {
    host::post::Polyline& copy = out.emplace_back();
    copy.reserve(line.size());
    for (const auto& point : line) {
      copy.push_back({point.x, point.y});
    }
  }
  return out;
}

}  // namespace

host::post::PartOutline part_outline_in_wcs(const host::sim::SimSetup& setup) {
  // Where the assembly places them, as the heights and the program check see the part.
  const auto bodies = host::sim::placedBodies(setup);
  host::core::Matrix3D model_to_wcs = setup.workCoordinateSystem();
  model_to_wcs.invert();
  const host::occt::PlanView view = host::occt::planView(bodies, model_to_wcs);
  return {polylines_of(view.visible), polylines_of(view.hidden)};
}

}  // namespace vantor::cli
