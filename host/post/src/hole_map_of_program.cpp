#include <utility>

#include "host/post/hole_map_svg.h"
#include "host/post/program_holes.h"

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::MachiningKind;

HoleMap holeMapOfProgram(const std::string& title, const PartOutline& outline,
                         const std::vector<GenerationResult>& operations) {
  // Categories in legend order, the most decisive kind first.
  const std::vector<std::pair<MachiningKind, const char*>> kinds = {
      {MachiningKind::Bore, "#d62728"},    {MachiningKind::ThreadMill, "#9467bd"},
      {MachiningKind::Tap, "#2ca02c"},     {MachiningKind::Drill, "#1f77b4"},
      {MachiningKind::Chamfer, "#ff7f0e"}, {MachiningKind::SpotDrill, "#7f7f7f"},
  };
  HoleMap map;
  map.title = title;
  map.outline = outline;
  for (const auto& [kind, colour] : kinds) {
    map.categories.push_back({cam::toolpath::machiningKindLabel(kind), colour});
  }
  auto category = [&](MachiningKind kind) {
    std::size_t i = 0;
    while (kinds[i].first != kind) {
      ++i;
    }
    return i;
  };
  int number = 0;
  for (const ProgramHole& hole : programHoles(operations)) {
    map.holes.push_back({hole.at, hole.radius, category(hole.kind), ++number, {}});
  }
  return map;
}

}  // namespace host::post
