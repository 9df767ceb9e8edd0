#include "host/cam/verify/cutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace host::cam::verify {

namespace {

constexpr double kMmPerCm = 10.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// What a cutter is made from, in mm and degrees; unset lengths take the defaults.
struct CutterShape {
  std::string type;
  double diameter = 0.0;
  double pointAngle = 0.0;  // 0: the usual angle of the type
  double tipDiameter = 0.0;
  double threadPitch = 0.0;
  std::optional<double> fluteLength;
  std::optional<double> overallLength;
  std::optional<double> bodyLength;
  std::optional<double> shankDiameter;
  std::optional<double> shoulderLength;
  std::vector<tools::HolderSegment> holderMm;
};

CutterKind kindOf(const std::string& type) {
  if (type == "drill") {
    return CutterKind::Drill;
  }
  if (type == "spot drill" || type == "center drill" || type == "chamfer mill" ||
      type == "counter sink") {
    return CutterKind::RimCutter;
  }
  if (type.rfind("tap", 0) == 0 || type == "thread mill") {
    return CutterKind::ThreadCutter;
  }
  return CutterKind::Mill;
}

double usualPointAngle(const std::string& type) {
  if (type == "drill") {
    return 118.0;
  }
  if (type == "spot drill" || type == "chamfer mill" || type == "counter sink") {
    return 90.0;
  }
  if (type == "center drill") {
    return 60.0;
  }
  return 180.0;
}

Cutter build(const CutterShape& shape) {
  Cutter cutter;
  cutter.type = shape.type;
  cutter.kind = kindOf(shape.type);
  cutter.radius = std::max(shape.diameter / 2.0, 0.0);
  cutter.threadPitch = shape.threadPitch;
  const bool pointed = cutter.kind == CutterKind::Drill || cutter.kind == CutterKind::RimCutter;
  cutter.pointAngle = pointed && shape.pointAngle > 0.0 && shape.pointAngle < 180.0
                          ? shape.pointAngle
                          : (pointed ? usualPointAngle(shape.type) : 180.0);

  const double diameter = 2.0 * cutter.radius;
  const double shankRadius = shape.shankDiameter && *shape.shankDiameter > 0.0
                                 ? *shape.shankDiameter / 2.0
                                 : cutter.radius;
  double tipRadius = std::clamp(shape.tipDiameter / 2.0, 0.0, cutter.radius);
  const double cone = cutter.pointAngle < 180.0
                          ? (cutter.radius - tipRadius) /
                                std::tan(cutter.pointAngle / 2.0 * std::numbers::pi / 180.0)
                          : 0.0;
  cutter.fluteLength = std::max(shape.fluteLength.value_or(3.0 * diameter), cone);
  if (shape.bodyLength && *shape.bodyLength > 0.0) {
    cutter.stickOut = *shape.bodyLength;
  } else if (shape.overallLength && *shape.overallLength > 0.0) {
    cutter.stickOut = *shape.overallLength - std::max(2.0 * 2.0 * shankRadius, 10.0);
  } else {
    cutter.stickOut = cutter.fluteLength + 15.0;
  }
  cutter.stickOut = std::max(cutter.stickOut, cutter.fluteLength);

  if (cone > 0.0) {
    cutter.sections.push_back({0.0, cone, tipRadius, cutter.radius, CutterPart::Cutting});
  }
  if (cutter.fluteLength > cone) {
    cutter.sections.push_back(
        {cone, cutter.fluteLength, cutter.radius, cutter.radius, CutterPart::Cutting});
  }
  // Between the flutes and the shoulder the body is no wider than the flutes (a tap's or a
  // stub drill's neck under a thicker shank).
  const double shoulder =
      std::clamp(shape.shoulderLength.value_or(0.0), cutter.fluteLength, cutter.stickOut);
  if (shoulder > cutter.fluteLength) {
    const double neck = std::min(cutter.radius, shankRadius);
    cutter.sections.push_back({cutter.fluteLength, shoulder, neck, neck, CutterPart::Shank});
  }
  if (cutter.stickOut > shoulder) {
    cutter.sections.push_back(
        {shoulder, cutter.stickOut, shankRadius, shankRadius, CutterPart::Shank});
  }
  double height = cutter.stickOut;
  for (const tools::HolderSegment& segment : shape.holderMm) {
    if (segment.height <= 0.0) {
      continue;
    }
    cutter.sections.push_back({height, height + segment.height, segment.lowerDiameter / 2.0,
                               segment.upperDiameter / 2.0, CutterPart::Holder});
    height += segment.height;
  }
  if (shape.holderMm.empty() || height == cutter.stickOut) {
    const double holderRadius = std::max(shankRadius + 8.0, 16.0);
    cutter.sections.push_back(
        {height, height + 50.0, holderRadius, holderRadius, CutterPart::Holder});
    cutter.defaultHolder = true;
  }
  // The spindle above the holder: a column as wide as the holder's top.
  CutterSection spindle = cutter.sections.back();
  spindle.bottom = spindle.top;
  spindle.top = kInfinity;
  spindle.bottomRadius = spindle.topRadius;
  cutter.sections.push_back(spindle);
  return cutter;
}

}  // namespace

const char* cutterPartLabel(CutterPart part) {
  switch (part) {
    case CutterPart::Cutting:
      return "cutting part";
    case CutterPart::Shank:
      return "shank";
    case CutterPart::Holder:
      return "holder";
  }
  return "cutting part";
}

double Cutter::lowestHeightAt(double r) const {
  for (const CutterSection& section : sections) {
    if (section.bottomRadius >= r) {
      return section.bottom;
    }
    if (section.topRadius >= r && section.topRadius > section.bottomRadius) {
      if (!std::isfinite(section.top)) {
        return section.bottom;
      }
      return section.bottom + (r - section.bottomRadius) /
                                  (section.topRadius - section.bottomRadius) *
                                  (section.top - section.bottom);
    }
  }
  return kInfinity;
}

double Cutter::radiusUpTo(double h) const {
  double widest = 0.0;
  for (const CutterSection& section : sections) {
    if (section.bottom > h) {
      break;
    }
    double reach = section.topRadius;
    if (h < section.top && std::isfinite(section.top)) {
      reach = section.bottomRadius + (section.topRadius - section.bottomRadius) *
                                         (h - section.bottom) / (section.top - section.bottom);
    }
    widest = std::max({widest, section.bottomRadius, reach});
  }
  return widest;
}

CutterPart Cutter::partAt(double h) const {
  for (const CutterSection& section : sections) {
    if (h < section.top) {
      return section.part;
    }
  }
  return CutterPart::Holder;
}

double Cutter::outerRadius() const {
  double widest = 0.0;
  for (const CutterSection& section : sections) {
    widest = std::max({widest, section.bottomRadius, section.topRadius});
  }
  return widest;
}

Cutter cutterOf(const tools::ToolRecord& tool) {
  auto mm = [](std::optional<double> cm) -> std::optional<double> {
    return cm ? std::optional<double>(*cm * kMmPerCm) : std::nullopt;
  };
  CutterShape shape;
  shape.type = tool.type;
  shape.diameter = mm(tool.diameter).value_or(0.0);
  if (tool.pointAngle) {
    shape.pointAngle = *tool.pointAngle * 180.0 / std::numbers::pi;
  } else if (tool.taperAngle && tool.type == "chamfer mill") {
    // A chamfer mill's taper angle is measured from its axis.
    shape.pointAngle = 2.0 * *tool.taperAngle * 180.0 / std::numbers::pi;
  }
  shape.tipDiameter = mm(tool.tipDiameter).value_or(0.0);
  shape.threadPitch =
      mm(tool.threadPitchMax ? tool.threadPitchMax : tool.threadPitch).value_or(0.0);
  shape.fluteLength = mm(tool.fluteLength);
  shape.overallLength = mm(tool.overallLength);
  shape.bodyLength = mm(tool.bodyLength);
  shape.shankDiameter = mm(tool.shaftDiameter);
  shape.shoulderLength = mm(tool.shoulderLength);
  for (const tools::HolderSegment& segment : tool.holder) {
    shape.holderMm.push_back({segment.height * kMmPerCm, segment.lowerDiameter * kMmPerCm,
                              segment.upperDiameter * kMmPerCm});
  }
  return build(shape);
}

std::optional<Cutter> cutterOfNumber(const std::vector<tools::ToolRecord>& library,
                                     long long number) {
  for (const tools::ToolRecord& tool : library) {
    if (tools::isCuttingTool(tool) && tool.number && *tool.number == number) {
      return cutterOf(tool);
    }
  }
  return std::nullopt;
}

Cutter cutterOf(const toolpath::ToolData& tool) {
  CutterShape shape;
  shape.type = tool.type;
  shape.diameter = tool.diameter;
  shape.pointAngle = tool.pointAngle;
  shape.threadPitch = tool.threadPitch;
  return build(shape);
}

}  // namespace host::cam::verify
