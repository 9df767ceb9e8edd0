#include "helix_moves.h"

#include <algorithm>

namespace host::cam::toolpath::detail {

double internalArcFeed(double edgeFeed, double pathRadius, double toolRadius) {
  constexpr double kSmallestFeed = 0.1;  // mm/min, one decimal in the program
  if (!(pathRadius > 0.0) || !(toolRadius > 0.0)) {
    return edgeFeed;
  }
  return std::max(edgeFeed * pathRadius / (pathRadius + toolRadius), kSmallestFeed);
}

void appendHelix(std::vector<Move>& moves, Point2 centre, double radius, double startZ, double rise,
                 int turns, MoveKind direction, double feed) {
  for (int turn = 0; turn < turns; ++turn) {
    const double z = startZ + rise * turn;
    moves.push_back({direction, {centre.x - radius, centre.y, z + rise / 2.0}, centre, feed});
    moves.push_back({direction, {centre.x + radius, centre.y, z + rise}, centre, feed});
  }
}

}  // namespace host::cam::toolpath::detail
