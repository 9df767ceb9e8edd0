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

}  // namespace

// Helical bore: down from the top at no more than the plunge angle, counter-clockwise (climb
// milling inside), one full circle at the bottom to clean the wall, then back to the axis.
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

  const std::vector<Hole> holes =
      inVisitOrder(groupHoles(operation.faces, operation.autoMergeHoleSegments), stop);
  Toolpath path = startToolpath(operation, holes);
  path.kind = MachiningKind::Bore;
  const TravelHeights travel(operation, path);
  for (const Hole& hole : holes) {
    throwIfStopped(stop);
    const double radius = hole.minRadius - tool.diameter / 2.0 - stock;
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
    const double depth = *top - *bottom;
    const double steepestDrop = 2.0 * std::numbers::pi * radius * slope;
    const double turnsNeeded = std::ceil(depth / steepestDrop - 1e-9);
    if (turnsNeeded > kMaxRampTurns) {
      result.error = "The ramp into the hole (" + diameterText(2.0 * hole.minRadius) +
                     ") has too little room at this plunge angle.";
      return result;
    }
    const int turns = std::max(1, static_cast<int>(turnsNeeded));

    const Point2 c = hole.axis;
    const double retractZ = travel.retractOver(hole);
    travel.appendApproach(path.moves, c, retractZ);
    path.moves.push_back({MoveKind::Feed, {c.x, c.y, *top}, {}, plungeFeed});
    path.moves.push_back({MoveKind::Feed, {c.x + radius, c.y, *top}, {}, operation.feedCutting});
    const double arcFeed = internalArcFeed(operation.feedCutting, radius, tool.diameter / 2.0);
    appendHelix(path.moves, c, radius, *top, -depth / turns, turns, direction, arcFeed);
    appendHelix(path.moves, c, radius, *bottom, 0.0, 1, direction, arcFeed);
    path.moves.push_back({MoveKind::Feed, {c.x, c.y, *bottom}, {}, operation.feedCutting});
    path.moves.push_back({MoveKind::Rapid, {c.x, c.y, retractZ}, {}, 0.0});
    path.holes.push_back(machined(hole));
  }
  result.toolpath = std::move(path);
  return result;
}

}  // namespace host::cam::toolpath::detail
