#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "generation_common.h"
#include "helix_moves.h"
#include "host/cam/toolpath/cancellation.h"
#include "host/cam/toolpath/hole_grouping.h"
#include "strategies.h"
#include "travel_heights.h"

namespace host::cam::toolpath::detail {

namespace {

// A ramp needing more turns than this has no room to cut: the tool nearly fills the hole.
constexpr int kMaxRampTurns = 2000;
// Where nothing was cut before, the tool enters on a helix at least this share of its radius
// wide, so that the flutes' outer edges, not the centre, cut the middle of the hole.
constexpr double kLeastEntryShare = 0.25;
// The radial step between passes when the operation gives none, as a share of the diameter.
constexpr double kDefaultStepoverShare = 0.4;
constexpr double kLeastStepoverShare = 0.05;
constexpr double kMostStepoverShare = 0.9;

// Radii of the tool centre for the passes that clear a bore out to `finalRadius`. One pass
// when the single helix leaves no core inside what is already open; else an entry helix near
// the centre and passes stepping out by at most the stepover.
std::vector<double> passRadii(double finalRadius, double toolRadius, double open, double step) {
  if (finalRadius - toolRadius <= open + kLengthTolerance) {
    return {finalRadius};
  }
  const double entry = std::min(finalRadius, std::max(toolRadius / 2.0, open + step - toolRadius));
  const int steps = std::max(0, static_cast<int>(std::ceil((finalRadius - entry) / step - 1e-9)));
  std::vector<double> radii{entry};
  for (int k = 1; k <= steps; ++k) {
    radii.push_back(entry + (finalRadius - entry) * k / steps);
  }
  return radii;
}

// How far earlier operations opened the hole on an axis down to a bottom: the widest of them,
// 0 where nothing was cut; `unknown` when the host gave no word of earlier operations.
class OpenedHoles {
 public:
  explicit OpenedHoles(const std::optional<std::vector<OpenedHole>>& opened)
      : known_(opened.has_value()) {
    if (known_) {
      byX_ = *opened;
    }
    std::sort(byX_.begin(), byX_.end(),
              [](const OpenedHole& a, const OpenedHole& b) { return a.axis.x < b.axis.x; });
  }

  double radiusAt(Point2 axis, double bottom, double unknown) const {
    if (!known_) {
      return unknown;
    }
    constexpr double kAxisTolerance = 1e-3;
    auto it = std::lower_bound(byX_.begin(), byX_.end(), axis.x - kAxisTolerance,
                               [](const OpenedHole& hole, double x) { return hole.axis.x < x; });
    double widest = 0.0;
    for (; it != byX_.end() && it->axis.x <= axis.x + kAxisTolerance; ++it) {
      if (distance(it->axis, axis) <= kAxisTolerance && it->bottom <= bottom + kLengthTolerance) {
        widest = std::max(widest, it->radius);
      }
    }
    return widest;
  }

 private:
  bool known_;
  std::vector<OpenedHole> byX_;
};

}  // namespace

// Helical bore, counter-clockwise (climb milling inside). Into a hole that earlier operations
// opened wide enough: down from the top on the wall's helix at no more than the plunge angle,
// one full circle at the bottom to clean the wall, then back to the axis. Into solid material
// (nothing drilled, or too little to leave no core): the same on an entry helix near the axis,
// then on helices stepping out to the wall, so that no core stands and no tool plunges.
GenerationResult boreToolpath(const OperationData& operation, const std::stop_token& stop) {
  GenerationResult result{operation.name, std::nullopt, {}};
  const ToolData& tool = *operation.tool;
  if (!(operation.feedCutting > 0.0)) {
    result.error = "The feed rate is not set.";
    return result;
  }
  if (!(operation.plungeAngle > 0.0 && operation.plungeAngle <= 90.0)) {
    result.error = "The plunge angle must lie between 0 and 90 degrees.";
    return result;
  }
  const double plungeFeed =
      operation.feedPlunge > 0.0 ? operation.feedPlunge : operation.feedCutting;
  const double stock = operation.useStockToLeave ? operation.stockToLeave : 0.0;
  const MoveKind direction = operation.climbMilling ? MoveKind::ArcCCW : MoveKind::ArcCW;
  const double slope = std::tan(operation.plungeAngle * std::numbers::pi / 180.0);
  const double toolRadius = tool.diameter / 2.0;
  // Never so wide that the entry helix leaves a core, never so fine that passes pile up.
  const double step = std::clamp(
      operation.stepover > 0.0 ? operation.stepover : kDefaultStepoverShare * tool.diameter,
      kLeastStepoverShare * tool.diameter, kMostStepoverShare * tool.diameter);
  const OpenedHoles opened(operation.openedBefore);

  const std::vector<Hole> holes =
      inVisitOrder(groupHoles(operation.faces, operation.autoMergeHoleSegments), stop);
  Toolpath path = startToolpath(operation, holes);
  path.kind = MachiningKind::Bore;
  const TravelHeights travel(operation, path);
  for (const Hole& hole : holes) {
    throwIfStopped(stop);
    const double radius = hole.minRadius - toolRadius - stock;
    if (tool.diameter > 2.0 * hole.minRadius - kLengthTolerance) {
      result.error = "The tool (" + diameterText(tool.diameter) + ") is larger than the hole (" +
                     diameterText(2.0 * hole.minRadius) + ").";
      return result;
    }
    if (radius < kLengthTolerance) {
      result.error = "The hole (" + diameterText(2.0 * hole.minRadius) +
                     ") leaves no room for the tool and the stock to leave.";
      return result;
    }
    const std::optional<double> bottom = heightOnHole(operation.bottomHeight, hole);
    const std::optional<double> top = heightOnHole(operation.topHeight, hole);
    if (!bottom || !top) {
      result.error = "Unknown height mode.";
      return result;
    }
    if (!(*top > *bottom + kLengthTolerance)) {
      result.error = "The bore's top lies below its bottom.";
      return result;
    }
    // Without word of earlier operations the hole counts as drilled wide enough.
    const double open = opened.radiusAt(hole.axis, *bottom, radius);
    const std::vector<double> radii = passRadii(radius, toolRadius, open, step);
    if (open < kLengthTolerance && radii.front() < kLeastEntryShare * toolRadius) {
      result.error = "The end mill (" + diameterText(tool.diameter) +
                     ") has no room to ramp into the solid material of the hole (" +
                     diameterText(2.0 * hole.minRadius) + ").";
      return result;
    }
    const double depth = *top - *bottom;
    const Point2 c = hole.axis;
    const double retractZ = travel.retractOver(hole);
    travel.appendApproach(path.moves, c, retractZ);
    path.moves.push_back({MoveKind::Feed, {c.x, c.y, *top}, {}, plungeFeed});
    for (std::size_t pass = 0; pass < radii.size(); ++pass) {
      const double r = radii[pass];
      const double turnsNeeded = std::ceil(depth / (2.0 * std::numbers::pi * r * slope) - 1e-9);
      if (turnsNeeded > kMaxRampTurns) {
        result.error = "The ramp into the hole (" + diameterText(2.0 * hole.minRadius) +
                       ") has too little room at this plunge angle.";
        return result;
      }
      const int turns = std::max(1, static_cast<int>(turnsNeeded));
      if (pass > 0) {
        // Up through what the last pass cleared, then out over the top to the next helix.
        path.moves.push_back({MoveKind::Rapid, {c.x + radii[pass - 1], c.y, *top}, {}, 0.0});
      }
      path.moves.push_back({MoveKind::Feed, {c.x + r, c.y, *top}, {}, operation.feedCutting});
      const double arcFeed = internalArcFeed(operation.feedCutting, r, toolRadius);
      appendHelix(path.moves, c, r, *top, -depth / turns, turns, direction, arcFeed);
      appendHelix(path.moves, c, r, *bottom, 0.0, 1, direction, arcFeed);
    }
    path.moves.push_back({MoveKind::Feed, {c.x, c.y, *bottom}, {}, operation.feedCutting});
    path.moves.push_back({MoveKind::Rapid, {c.x, c.y, retractZ}, {}, 0.0});
    path.holes.push_back(machined(hole));
  }
  result.toolpath = std::move(path);
  return result;
}

}  // namespace host::cam::toolpath::detail
