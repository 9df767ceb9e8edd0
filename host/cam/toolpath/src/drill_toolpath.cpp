#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "drilling_depths.h"
#include "generation_common.h"
#include "host/cam/toolpath/cancellation.h"
#include "host/cam/toolpath/hole_grouping.h"
#include "strategies.h"
#include "travel_heights.h"

namespace host::cam::toolpath::detail {

namespace {

std::optional<CycleKind> cycleKind(const std::string& cycleType) {
  if (cycleType == "drilling")
    return CycleKind::Drilling;
  if (cycleType == "counter-boring")
    return CycleKind::CounterBoring;
  if (cycleType == "deep-drilling")
    return CycleKind::DeepDrilling;
  if (cycleType == "chip-breaking")
    return CycleKind::ChipBreaking;
  if (cycleType == "right-tapping")
    return CycleKind::RightTapping;
  if (cycleType == "left-tapping")
    return CycleKind::LeftTapping;
  return std::nullopt;
}

bool isTapping(CycleKind kind) {
  return kind == CycleKind::RightTapping || kind == CycleKind::LeftTapping;
}

// Tools that are meant to be wider than the hole they touch: spot and centre drills and chamfer
// mills cut only with their tip, and a tap is always wider than its tap-drill hole.
bool mayBeWiderThanHole(const ToolData& tool) {
  return tool.type == "spot drill" || tool.type == "center drill" || tool.type == "chamfer mill" ||
         tool.type.rfind("tap ", 0) == 0;
}

MachiningKind machiningKind(const OperationData& operation, CycleKind cycle) {
  if (isTapping(cycle))
    return MachiningKind::Tap;
  if (operation.bottomHeight.mode == "to chamfer width")
    return MachiningKind::Chamfer;
  if (operation.tool->type == "spot drill" || operation.tool->type == "center drill") {
    return MachiningKind::SpotDrill;
  }
  return MachiningKind::Drill;
}

// Depth of the tip below the hole's top for a chamfer `width` wide around the rim, as deep as
// the tool's cone can make it: a chamfer wider than the tool is cut as wide as the tool.
std::optional<double> chamferDepth(const ToolData& tool, const Hole& hole, double width) {
  const double angle = pointAngle(tool);
  if (angle >= 180.0 - 1e-9) {
    return std::nullopt;
  }
  const double chamferRadius = std::min(hole.topRadius + width, tool.diameter / 2.0);
  return chamferRadius / std::tan(angle / 2.0 * std::numbers::pi / 180.0);
}

}  // namespace

GenerationResult drillToolpath(const OperationData& operation, const std::stop_token& stop) {
  GenerationResult result{operation.name, std::nullopt, {}};
  const ToolData& tool = *operation.tool;
  const std::optional<CycleKind> kind = cycleKind(operation.cycleType);
  if (!kind) {
    result.error = "The host cannot machine the cycle type '" + operation.cycleType + "'.";
    return result;
  }

  DrillCycle cycle;
  cycle.kind = *kind;
  const bool tapping = isTapping(*kind);
  const double pitch = operation.threadPitch > 0.0 ? operation.threadPitch : tool.threadPitch;
  if (tapping) {
    if (!(pitch > 0.0)) {
      result.error = "The thread pitch of the tapping cycle is not set.";
      return result;
    }
    // A tap advances one pitch per turn, whatever feed the cutting data say.
    cycle.feed = operation.spindleSpeed * pitch;
  } else {
    cycle.feed = operation.useFeedPerRevolution
                     ? operation.spindleSpeed * operation.feedPerRevolution
                     : operation.feedPlunge;
  }
  if (!(cycle.feed > 0.0)) {
    result.error = "The feed rate is not set.";
    return result;
  }
  if (*kind == CycleKind::DeepDrilling || *kind == CycleKind::ChipBreaking) {
    cycle.peck = operation.peckingDepth > 0.0 ? operation.peckingDepth
                                              : hostPeckDepth(tool, operation.spindleSpeed);
  }
  if (*kind == CycleKind::CounterBoring) {
    cycle.dwell = std::max(operation.dwellingPeriod, 0.0);
  }

  const std::vector<Hole> holes =
      inVisitOrder(groupHoles(operation.faces, operation.autoMergeHoleSegments), stop);
  Toolpath path = startToolpath(operation, holes);
  path.kind = machiningKind(operation, *kind);
  path.spindleClockwise = *kind != CycleKind::LeftTapping;
  const TravelHeights travel(operation, path);

  const bool chamfer = operation.bottomHeight.mode == "to chamfer width";
  const double throughAllowance =
      operation.drillTipThroughBottom ? tipLength(tool) + operation.breakThroughDepth : 0.0;
  for (const Hole& hole : holes) {
    throwIfStopped(stop);
    double z = 0.0;
    if (chamfer) {
      const std::optional<double> depth = chamferDepth(tool, hole, operation.toChamferWidth);
      if (!depth) {
        result.error = "A chamfer needs a tool with a pointed tip.";
        return result;
      }
      z = hole.top - *depth + operation.bottomHeight.offset;
    } else {
      const std::optional<double> height = heightOnHole(operation.bottomHeight, hole);
      if (!height) {
        result.error = "Unknown bottom height mode '" + operation.bottomHeight.mode + "'.";
        return result;
      }
      z = *height;
    }
    z -= throughAllowance;
    if (tapping && operation.bottomHeight.mode == "from hole bottom") {
      // A tap must not run onto the drill point of a blind hole, and must cut full threads
      // to the exit of a through hole.
      z += hole.opensBelow ? -throughTapOvertravel(pitch) : blindTapClearance(pitch);
    }
    if (!mayBeWiderThanHole(tool) && tool.diameter > 2.0 * hole.minRadius + kLengthTolerance &&
        z < hole.top - kLengthTolerance) {
      result.error = "The tool (" + diameterText(tool.diameter) + ") is larger than the hole (" +
                     diameterText(2.0 * hole.minRadius) + ").";
      return result;
    }
    CyclePoint point{hole.axis, z, travel.retractOver(hole), std::nullopt};
    if (z >= point.retractZ - kLengthTolerance) {
      result.error = "The drilling depth lies above the retract height.";
      return result;
    }
    if (!cycle.points.empty()) {
      const CyclePoint& previous = cycle.points.back();
      point.riseTo = travel.riseBetween(previous.at, previous.retractZ, point.at, point.retractZ);
    }
    cycle.retractZ =
        cycle.points.empty() ? point.retractZ : std::max(cycle.retractZ, point.retractZ);
    cycle.points.push_back(point);
    path.holes.push_back(machined(hole));
  }
  path.cycle = std::move(cycle);
  result.toolpath = std::move(path);
  return result;
}

}  // namespace host::cam::toolpath::detail
