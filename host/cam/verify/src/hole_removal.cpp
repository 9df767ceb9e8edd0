#include "host/cam/verify/hole_removal.h"

#include "host/cam/verify/motion.h"

namespace host::cam::verify {

std::optional<toolpath::Toolpath> withoutHoles(const toolpath::Toolpath& path,
                                               const std::set<int>& holes) {
  toolpath::Toolpath kept = path;
  kept.holes.clear();
  for (std::size_t h = 0; h < path.holes.size(); ++h) {
    if (!holes.count(static_cast<int>(h))) {
      kept.holes.push_back(path.holes[h]);
    }
  }
  if (kept.holes.empty()) {
    return std::nullopt;
  }
  if (path.cycle) {
    kept.cycle->points.clear();
    for (std::size_t p = 0; p < path.cycle->points.size(); ++p) {
      if (!holes.count(static_cast<int>(p))) {
        kept.cycle->points.push_back(path.cycle->points[p]);
      }
    }
    return kept.cycle->points.empty() ? std::nullopt : std::optional(kept);
  }
  const std::vector<int> holeOfMove = holeOfEachMove(path);
  kept.moves.clear();
  for (std::size_t m = 0; m < path.moves.size(); ++m) {
    if (!holes.count(holeOfMove[m])) {
      kept.moves.push_back(path.moves[m]);
    }
  }
  if (kept.moves.empty()) {
    return std::nullopt;
  }
  if (holes.count(holeOfMove.front())) {
    const toolpath::Point3 first = kept.moves.front().to;
    kept.moves.insert(
        kept.moves.begin(),
        toolpath::Move{toolpath::MoveKind::Rapid, {first.x, first.y, path.clearanceZ}, {}, 0.0});
  }
  return kept;
}

}  // namespace host::cam::verify
