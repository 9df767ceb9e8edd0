#include <algorithm>
#include <cmath>
#include <optional>

#include "generation_common.h"
#include "helix_moves.h"
#include "host/cam/toolpath/cancellation.h"
#include "host/cam/toolpath/hole_grouping.h"
#include "strategies.h"
#include "travel_heights.h"

namespace host::cam::toolpath::detail {

namespace {

// Radii of the tool centre for each radial pass, the last one at the full thread depth.
std::vector<double> passRadii(const OperationData& operation, double finalRadius) {
  const double depth = std::max(operation.pitchDiameterOffset, 0.0);
  int passes = 1;
  if (operation.doMultiplePasses && operation.stepover > 0.0 && depth > 0.0) {
    passes = std::max(1, static_cast<int>(std::ceil(depth / operation.stepover - 1e-9)));
  }
  std::vector<double> radii;
  for (int pass = 1; pass <= passes; ++pass) {
    radii.push_back(finalRadius - depth + depth * pass / passes);
  }
  return radii;
}

}  // namespace

// Helical thread milling from the bottom up. Climbing counter-clockwise cuts a right-hand
// internal thread in climb milling; a left-hand thread climbs clockwise. Each pass enters and
// leaves on half-circle arcs tangent to the thread circle, so the tool never dwells on the
// flank.
GenerationResult threadToolpath(const OperationData& operation, const std::stop_token& stop) {
  GenerationResult result{operation.name, std::nullopt, {}};
  const ToolData& tool = *operation.tool;
  const double pitch = operation.threadPitch > 0.0 ? operation.threadPitch : tool.threadPitch;
  if (!(pitch > 0.0)) {
    result.error = "The thread pitch is not set.";
    return result;
  }
  if (!(operation.feedCutting > 0.0)) {
    result.error = "The feed rate is not set.";
    return result;
  }
  if (operation.threadingHand != "right" && operation.threadingHand != "left") {
    result.error = "Unknown threading hand '" + operation.threadingHand + "'.";
    return result;
  }
  const double plungeFeed =
      operation.feedPlunge > 0.0 ? operation.feedPlunge : operation.feedCutting;
  const MoveKind direction =
      operation.threadingHand == "right" ? MoveKind::ArcCCW : MoveKind::ArcCW;

  const std::vector<Hole> holes =
      inVisitOrder(groupHoles(operation.faces, operation.autoMergeHoleSegments), stop);
  Toolpath path = startToolpath(operation, holes);
  path.kind = MachiningKind::ThreadMill;
  const TravelHeights travel(operation, path);
  for (const Hole& hole : holes) {
    throwIfStopped(stop);
    if (tool.diameter > 2.0 * hole.minRadius - kLengthTolerance) {
      result.error = "The tool (" + diameterText(tool.diameter) + ") is larger than the hole (" +
                     diameterText(2.0 * hole.minRadius) + ").";
      return result;
    }
    const std::optional<double> bottom = heightOnHole(operation.bottomHeight, hole);
    const std::optional<double> top = heightOnHole(operation.topHeight, hole);
    if (!bottom || !top) {
      result.error = "Unknown height mode.";
      return result;
    }
    if (!(*top > *bottom + kLengthTolerance)) {
      result.error = "The thread's top lies below its bottom.";
      return result;
    }
    const int turns = std::max(1, static_cast<int>(std::ceil((*top - *bottom) / pitch - 1e-9)));
    const double majorRadius = hole.minRadius + operation.pitchDiameterOffset;
    const double toolRadius = tool.diameter / 2.0;
    const double finalRadius = majorRadius - toolRadius;

    const Point2 c = hole.axis;
    const double retractZ = travel.retractOver(hole);
    travel.appendApproach(path.moves, c, retractZ);
    for (double radius : passRadii(operation, finalRadius)) {
      // The cutting feed is meant at the edge, on the helix and on the lead arcs alike.
      const double helixFeed = internalArcFeed(operation.feedCutting, radius, toolRadius);
      const double leadFeed = internalArcFeed(operation.feedCutting, radius / 2.0, toolRadius);
      path.moves.push_back({MoveKind::Feed, {c.x, c.y, *bottom}, {}, plungeFeed});
      const Point2 leadCentre{c.x + radius / 2.0, c.y};
      path.moves.push_back({direction, {c.x + radius, c.y, *bottom}, leadCentre, leadFeed});
      appendHelix(path.moves, c, radius, *bottom, pitch, turns, direction, helixFeed);
      const double endZ = *bottom + pitch * turns;
      path.moves.push_back({direction, {c.x, c.y, endZ}, leadCentre, leadFeed});
    }
    path.moves.push_back({MoveKind::Rapid, {c.x, c.y, retractZ}, {}, 0.0});
    path.holes.push_back(machined(hole));
  }
  result.toolpath = std::move(path);
  return result;
}

}  // namespace host::cam::toolpath::detail
