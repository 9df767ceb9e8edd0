#include "part_outline.h"

#include "host/occt/plan_view.h"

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
  std::vector<host::core::Ptr<host::fusion::BRepBody>> bodies;
  for (const auto& model : setup.modelList()) {
    if (const auto body = host::fusion::BRepBody::cast(model)) {
      bodies.push_back(body);
    } else if (const auto occurrence = host::fusion::Occurrence::cast(model)) {
      for (const auto& placed : occurrence->bRepBodies()) {
        bodies.push_back(placed);
      }
    }
  }
  host::core::Matrix3D model_to_wcs = setup.workCoordinateSystem();
  model_to_wcs.invert();
  const host::occt::PlanView view = host::occt::planView(bodies, model_to_wcs);
  return {polylines_of(view.visible), polylines_of(view.hidden)};
}

}  // namespace vantor::cli
