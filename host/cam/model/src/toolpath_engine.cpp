#include "host/cam/toolpath_engine.h"

#include <cstdio>
#include <string>

namespace host::cam {

namespace {

// Tools of these kinds cut the whole hole at once and must not be wider than it. Spot drills,
// centre drills and chamfer mills only touch the rim and may be wider; a tap is always wider
// than the tap-drill hole it threads.
bool cutsFullDiameter(const std::string& toolType) {
  return toolType == "drill" || toolType == "reamer" || toolType == "boring bar";
}

// Strategies that machine a hole from its inside with a tool travelling around it: the tool
// must be strictly smaller than the hole to move at all.
bool millsInsideHole(const std::string& strategy) {
  return strategy == "bore" || strategy == "thread";
}

std::string millimetres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// A tool as wide as the hole still fits a drilled hole: sizes written in inch and metric meet
// within this margin.
constexpr double kFitToleranceMm = 1e-4;

}  // namespace

std::optional<std::string> validateOperation(const OperationSnapshot& operation) {
  if (operation.strategy == "folder") {
    return std::nullopt;
  }
  if (!operation.tool) {
    return "No tool selected.";
  }
  if (operation.faces.empty()) {
    return "No geometry selected.";
  }
  const ToolData& tool = *operation.tool;
  if (!tool.diameterMm) {
    return std::nullopt;
  }
  const bool fullDiameter = operation.strategy == "drill" && cutsFullDiameter(tool.type);
  const bool inside = millsInsideHole(operation.strategy);
  if (!fullDiameter && !inside) {
    return std::nullopt;
  }
  for (const FaceData& face : operation.faces) {
    if (!face.isCylinder) {
      continue;
    }
    const double holeMm = face.radiusMm * 2.0;
    const bool tooLarge = fullDiameter ? *tool.diameterMm > holeMm + kFitToleranceMm
                                       : *tool.diameterMm >= holeMm - kFitToleranceMm;
    if (tooLarge) {
      return "The tool (ø" + millimetres(*tool.diameterMm) + " mm) is too large for the hole (ø" +
             millimetres(holeMm) + " mm).";
    }
  }
  return std::nullopt;
}

ToolpathResult ValidatingToolpathEngine::generate(const OperationSnapshot& operation) {
  if (auto reason = validateOperation(operation)) {
    return ToolpathResult::failure(std::move(*reason));
  }
  return ToolpathResult::success();
}

std::shared_ptr<ToolpathEngine> makeDefaultToolpathEngine() {
  return std::make_shared<ValidatingToolpathEngine>();
}

}  // namespace host::cam
