#include "host/post/program_holes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "position_key.h"

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::MachiningKind;

namespace {

int rank(MachiningKind kind) {
  constexpr MachiningKind kOrder[] = {MachiningKind::Bore,    MachiningKind::ThreadMill,
                                      MachiningKind::Tap,     MachiningKind::Drill,
                                      MachiningKind::Chamfer, MachiningKind::SpotDrill};
  return static_cast<int>(
      std::distance(std::begin(kOrder), std::find(std::begin(kOrder), std::end(kOrder), kind)));
}

}  // namespace

bool moreDecisive(MachiningKind a, MachiningKind b) {
  return rank(a) < rank(b);
}

std::vector<ProgramHole> programHoles(const std::vector<GenerationResult>& operations) {
  std::vector<ProgramHole> holes;
  std::unordered_map<detail::PositionKey, std::size_t, detail::PositionKeyHash> byPosition;
  for (std::size_t index = 0; index < operations.size(); ++index) {
    const GenerationResult& operation = operations[index];
    if (!operation.ok()) {
      continue;
    }
    const MachiningKind kind = operation.toolpath->kind;
    for (const auto& hole : operation.toolpath->holes) {
      auto [it, added] = byPosition.emplace(detail::PositionKey(hole.at), holes.size());
      if (added) {
        holes.push_back({hole.at, hole.radius, hole.top, hole.bottom, kind, {index}});
        continue;
      }
      ProgramHole& known = holes[it->second];
      known.radius = std::max(known.radius, hole.radius);
      known.top = std::max(known.top, hole.top);
      known.bottom = std::min(known.bottom, hole.bottom);
      if (moreDecisive(kind, known.kind)) {
        known.kind = kind;
      }
      if (known.operations.back() != index) {
        known.operations.push_back(index);
      }
    }
  }
  return holes;
}

}  // namespace host::post
