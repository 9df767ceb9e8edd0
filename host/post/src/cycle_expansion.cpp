#include "cycle_expansion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::post::detail {

using cam::toolpath::CycleKind;
using cam::toolpath::DrillCycle;
using cam::toolpath::Move;
using cam::toolpath::MoveKind;
using cam::toolpath::Point3;

namespace {

// LinuxCNC's G83 rapid back down and G73 back-off: 0.010 inch.
constexpr double kPeckClearance = 0.254;

class Steps {
 public:
  explicit Steps(const Point3& from) : at_(from) {}

  void rapid(const Point3& to) {
    steps_.push_back({CycleStep::Kind::Rapid, to, 0.0, 0.0});
    at_ = to;
  }
  void rapidZ(double z) { rapid({at_.x, at_.y, z}); }
  void feedZ(double z, double feed) {
    steps_.push_back({CycleStep::Kind::Feed, {at_.x, at_.y, z}, feed, 0.0});
    at_.z = z;
  }
  void dwell(double seconds) { steps_.push_back({CycleStep::Kind::Dwell, at_, 0.0, seconds}); }
  void spindle(CycleStep::Kind kind) { steps_.push_back({kind, at_, 0.0, 0.0}); }

  const Point3& at() const { return at_; }
  std::vector<CycleStep> take() { return std::move(steps_); }

 private:
  Point3 at_;
  std::vector<CycleStep> steps_;
};

void tap(Steps& steps, const DrillCycle& cycle, double r, double bottom, bool rightHand) {
  using Kind = CycleStep::Kind;
  steps.feedZ(bottom, cycle.feed);
  steps.spindle(rightHand ? Kind::SpindleReverse : Kind::SpindleForward);
  steps.feedZ(r, cycle.feed);
  steps.spindle(rightHand ? Kind::SpindleForward : Kind::SpindleReverse);
}

}  // namespace

std::vector<CycleStep> expandCycle(const DrillCycle& cycle, const Point3& from) {
  Steps steps(from);
  const bool pecks =
      (cycle.kind == CycleKind::DeepDrilling || cycle.kind == CycleKind::ChipBreaking) &&
      cycle.peck > 0.0;
  for (std::size_t i = 0; i < cycle.points.size(); ++i) {
    const auto& point = cycle.points[i];
    const double r = point.retractZ;
    // Where the way is blocked the program ends the cycle and rises first; below the next R
    // plane the control rises to it before going across.
    if (i > 0 && point.riseTo && steps.at().z < *point.riseTo) {
      steps.rapidZ(*point.riseTo);
    }
    if (steps.at().z < r) {
      steps.rapidZ(r);
    }
    steps.rapid({point.at.x, point.at.y, steps.at().z});
    if (steps.at().z != r) {
      steps.rapidZ(r);
    }
    const double bottom = point.z;
    switch (cycle.kind) {
      case CycleKind::RightTapping:
      case CycleKind::LeftTapping:
        tap(steps, cycle, r, bottom, cycle.kind == CycleKind::RightTapping);
        continue;
      case CycleKind::DeepDrilling:
      case CycleKind::ChipBreaking:
        if (pecks) {
          for (double depth = r - cycle.peck; depth > bottom; depth -= cycle.peck) {
            steps.feedZ(depth, cycle.feed);
            if (cycle.kind == CycleKind::DeepDrilling) {
              steps.rapidZ(r);
            }
            steps.rapidZ(depth + kPeckClearance);
          }
        }
        break;
      case CycleKind::Drilling:
      case CycleKind::CounterBoring:
        break;
    }
    steps.feedZ(bottom, cycle.feed);
    if (cycle.kind == CycleKind::CounterBoring) {
      steps.dwell(cycle.dwell);
    }
    steps.rapidZ(r);
  }
  return steps.take();
}

std::vector<Point3> helixPoints(const Point3& from, const Move& arc, double tolerance) {
  const double cx = arc.centre.x;
  const double cy = arc.centre.y;
  const double radius = std::hypot(from.x - cx, from.y - cy);
  const double a0 = std::atan2(from.y - cy, from.x - cx);
  const double a1 = std::atan2(arc.to.y - cy, arc.to.x - cx);
  const bool ccw = arc.kind == MoveKind::ArcCCW;
  double sweep = ccw ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) {
    sweep += 2.0 * std::numbers::pi;
  }
  // The largest angle whose chord stays within the tolerance of the circle.
  const double step =
      radius > tolerance ? 2.0 * std::acos(1.0 - tolerance / radius) : std::numbers::pi / 2.0;
  const int count = std::max(1, static_cast<int>(std::ceil(sweep / step)));
  std::vector<Point3> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    const double angle = a0 + (ccw ? 1.0 : -1.0) * sweep * t;
    points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle),
                      from.z + (arc.to.z - from.z) * t});
  }
  points.push_back(arc.to);
  return points;
}

}  // namespace host::post::detail
