#include "host/cam/verify/motion.h"

namespace host::cam::verify {

using toolpath::CycleKind;
using toolpath::MoveKind;
using toolpath::Point2;
using toolpath::Point3;

Point3 appendCycleMotions(std::vector<Motion>& motions, Point3 from, Point2 at, double bottomZ,
                          double retractZ, double returnZ, bool feedOut, std::size_t operation,
                          int hole, int line) {
  auto add = [&](MotionKind kind, Point3 to) {
    motions.push_back({kind, from, to, {}, operation, hole, line});
    from = to;
  };
  add(MotionKind::Rapid, {at.x, at.y, from.z});
  add(MotionKind::Rapid, {at.x, at.y, retractZ});
  add(MotionKind::Feed, {at.x, at.y, bottomZ});
  add(feedOut ? MotionKind::Feed : MotionKind::Rapid, {at.x, at.y, returnZ});
  return from;
}

std::vector<int> holeOfEachMove(const toolpath::Toolpath& path) {
  std::vector<int> holes;
  holes.reserve(path.moves.size());
  int hole = 0;
  for (std::size_t m = 0; m < path.moves.size(); ++m) {
    const toolpath::Move& move = path.moves[m];
    if (m > 0 && move.kind == MoveKind::Rapid) {
      const Point3& before = path.moves[m - 1].to;
      if (move.to.x != before.x || move.to.y != before.y) {
        ++hole;
      }
    }
    holes.push_back(hole < static_cast<int>(path.holes.size()) ? hole : -1);
  }
  return holes;
}

std::vector<Motion> motionsOf(const toolpath::Toolpath& path, std::size_t operation) {
  std::vector<Motion> motions;
  if (path.cycle && !path.cycle->points.empty()) {
    const auto& cycle = *path.cycle;
    const bool tapping =
        cycle.kind == CycleKind::RightTapping || cycle.kind == CycleKind::LeftTapping;
    const Point2 first = cycle.points.front().at;
    Point3 at{first.x, first.y, path.clearanceZ};
    motions.push_back({MotionKind::Rapid, {first.x, first.y, kHome}, at, {}, operation, 0, 0});
    for (std::size_t i = 0; i < cycle.points.size(); ++i) {
      const auto& point = cycle.points[i];
      const int hole = static_cast<int>(i);
      // Where the way is blocked the program ends the cycle and rises before going across.
      if (i > 0 && point.riseTo && at.z < *point.riseTo) {
        const Point3 up{at.x, at.y, *point.riseTo};
        motions.push_back({MotionKind::Rapid, at, up, {}, operation, hole, 0});
        at = up;
      }
      at = appendCycleMotions(motions, at, point.at, point.z, point.retractZ, point.retractZ,
                              tapping, operation, hole, 0);
    }
    motions.push_back({MotionKind::Rapid,
                       at,
                       {at.x, at.y, path.clearanceZ},
                       {},
                       operation,
                       static_cast<int>(cycle.points.size()) - 1,
                       0});
    return motions;
  }
  if (path.moves.empty()) {
    return motions;
  }
  const std::vector<int> holes = holeOfEachMove(path);
  const Point3 first = path.moves.front().to;
  Point3 at{first.x, first.y, kHome};
  for (std::size_t m = 0; m < path.moves.size(); ++m) {
    const toolpath::Move& move = path.moves[m];
    const int tag = holes[m];
    const MotionKind kind = move.kind == MoveKind::Rapid   ? MotionKind::Rapid
                            : move.kind == MoveKind::Feed  ? MotionKind::Feed
                            : move.kind == MoveKind::ArcCW ? MotionKind::ArcCW
                                                           : MotionKind::ArcCCW;
    motions.push_back({kind, at, move.to, move.centre, operation, tag, 0});
    at = move.to;
  }
  motions.push_back({MotionKind::Rapid, at, {at.x, at.y, path.clearanceZ}, {}, operation, -1, 0});
  return motions;
}

}  // namespace host::cam::verify
