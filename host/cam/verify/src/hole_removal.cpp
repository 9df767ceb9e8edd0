#include "host/cam/verify/hole_removal.h"

#include <vector>

#include "host/cam/verify/motion.h"

namespace host::cam::verify {

using toolpath::MoveKind;
using toolpath::Point3;

namespace {

// The way from the hole before a left-out one was never checked: the tool goes over at the
// clearance height, above all of the part.
void overAtClearance(std::vector<toolpath::Move>& moves, const Point3& from, const Point3& to,
                     double clearanceZ) {
  moves.push_back({MoveKind::Rapid, {from.x, from.y, clearanceZ}, {}, 0.0});
  moves.push_back({MoveKind::Rapid, {to.x, to.y, clearanceZ}, {}, 0.0});
}

}  // namespace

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
    bool skipped = false;
    for (std::size_t p = 0; p < path.cycle->points.size(); ++p) {
      if (holes.count(static_cast<int>(p))) {
        skipped = true;
        continue;
      }
      kept.cycle->points.push_back(path.cycle->points[p]);
      if (skipped && kept.cycle->points.size() > 1) {
        kept.cycle->points.back().riseTo = path.clearanceZ;
      }
      skipped = false;
    }
    return kept.cycle->points.empty() ? std::nullopt : std::optional(kept);
  }
  const std::vector<int> holeOfMove = holeOfEachMove(path);
  kept.moves.clear();
  bool skipped = false;
  for (std::size_t m = 0; m < path.moves.size(); ++m) {
    if (holes.count(holeOfMove[m])) {
      skipped = true;
      continue;
    }
    const Point3& to = path.moves[m].to;
    if (kept.moves.empty()) {
      if (m > 0) {
        // A milling toolpath starts with a rapid at the clearance height over its first hole.
        kept.moves.push_back({MoveKind::Rapid, {to.x, to.y, path.clearanceZ}, {}, 0.0});
      }
    } else if (skipped) {
      overAtClearance(kept.moves, kept.moves.back().to, to, path.clearanceZ);
    }
    skipped = false;
    kept.moves.push_back(path.moves[m]);
  }
  if (kept.moves.empty()) {
    return std::nullopt;
  }
  return kept;
}

}  // namespace host::cam::verify
