#include "generation_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "host/cam/toolpath/visit_order.h"

namespace host::cam::toolpath::detail {

std::string commonError(const OperationData& operation) {
  if (!operation.tool) {
    return "The operation has no tool.";
  }
  if (!(operation.tool->diameter > 0.0)) {
    return "The tool has no diameter.";
  }
  if (operation.faces.empty()) {
    return "No hole faces are selected.";
  }
  for (const HoleSegment& face : operation.faces) {
    const Point3& d = face.direction;
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0.0) || std::abs(std::abs(d.z) / length - 1.0) > 1e-6) {
      return "A hole's axis is not parallel to the setup's Z axis.";
    }
    if (!(face.radius > 0.0) || !(face.top > face.bottom)) {
      return "A hole face has no extent.";
    }
  }
  if (!(operation.spindleSpeed > 0.0)) {
    return "The spindle speed is not set.";
  }
  return {};
}

double pointAngle(const ToolData& tool) {
  if (tool.pointAngle > 0.0 && tool.pointAngle <= 180.0) {
    return tool.pointAngle;
  }
  if (tool.type == "drill") {
    return 118.0;
  }
  if (tool.type == "spot drill" || tool.type == "chamfer mill") {
    return 90.0;
  }
  if (tool.type == "center drill") {
    return 60.0;
  }
  return 180.0;
}

double tipLength(const ToolData& tool) {
  const double angle = pointAngle(tool);
  if (angle >= 180.0 - 1e-9) {
    return 0.0;
  }
  return tool.diameter / 2.0 / std::tan(angle / 2.0 * std::numbers::pi / 180.0);
}

Toolpath startToolpath(const OperationData& operation, const std::vector<Hole>& holes) {
  Toolpath path;
  path.operationName = operation.name;
  path.strategy = operation.strategy;
  path.tool = *operation.tool;
  path.spindleSpeed = operation.spindleSpeed;
  path.coolant = operation.coolant;
  double top = holes.front().top;
  for (const Hole& hole : holes) {
    top = std::max(top, hole.top);
  }
  if (operation.partTop) {
    top = std::max(top, *operation.partTop);
  }
  // Both planes stay above the part whatever the offsets say, and clearance above retract.
  path.retractZ = top + std::max(operation.retractHeightOffset, 1.0);
  path.clearanceZ = std::max(top + operation.clearanceHeightOffset, path.retractZ);
  return path;
}

std::vector<Hole> inVisitOrder(const std::vector<Hole>& holes, const std::stop_token& stop) {
  std::vector<Point2> points;
  points.reserve(holes.size());
  for (const Hole& hole : holes) {
    points.push_back(hole.axis);
  }
  std::vector<Hole> ordered;
  ordered.reserve(holes.size());
  for (std::size_t index : shortVisitOrder(points, Point2{}, stop)) {
    ordered.push_back(holes[index]);
  }
  return ordered;
}

std::optional<double> heightOnHole(const HeightSetting& setting, const Hole& hole) {
  if (setting.mode == "from hole top") {
    return hole.top + setting.offset;
  }
  if (setting.mode == "from hole bottom") {
    return hole.bottom + setting.offset;
  }
  return std::nullopt;
}

std::string diameterText(double diameter) {
  char text[64];
  std::snprintf(text, sizeof text, "\u00f8%.3f mm", diameter);
  return text;
}

MachinedHole machined(const Hole& hole) {
  return {hole.axis, hole.topRadius, hole.top, hole.bottom};
}

}  // namespace host::cam::toolpath::detail
