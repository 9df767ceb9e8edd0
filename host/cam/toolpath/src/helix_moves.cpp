#include "helix_moves.h"

namespace host::cam::toolpath::detail {

void appendHelix(std::vector<Move>& moves, Point2 centre, double radius, double startZ, double rise,
                 int turns, MoveKind direction, double feed) {
  for (int turn = 0; turn < turns; ++turn) {
    const double z = startZ + rise * turn;
    moves.push_back({direction, {centre.x - radius, centre.y, z + rise / 2.0}, centre, feed});
    moves.push_back({direction, {centre.x + radius, centre.y, z + rise}, centre, feed});
  }
}

}  // namespace host::cam::toolpath::detail
