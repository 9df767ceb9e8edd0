// From the host's snapshot of an operation to the plain data toolpath generation reads. The
// host keeps lengths in cm, feeds in cm/min and angles in rad; generation works in mm, mm/min
// and degrees.
#include <numbers>

#include "host/cam/machining_engine.h"

namespace host::cam {

namespace {

constexpr double kMmPerCm = 10.0;

class Parameters {
 public:
  explicit Parameters(const OperationSnapshot& snapshot) : snapshot_(snapshot) {}

  double number(const std::string& name, double fallback) const {
    const ParameterData* p = snapshot_.parameter(name);
    return p ? p->number : fallback;
  }
  double millimetres(const std::string& name, double fallbackMm) const {
    const ParameterData* p = snapshot_.parameter(name);
    return p ? p->number * kMmPerCm : fallbackMm;
  }
  double degrees(const std::string& name, double fallbackDeg) const {
    const ParameterData* p = snapshot_.parameter(name);
    return p ? p->number * 180.0 / std::numbers::pi : fallbackDeg;
  }
  bool boolean(const std::string& name, bool fallback) const {
    const ParameterData* p = snapshot_.parameter(name);
    return p ? p->boolean : fallback;
  }
  std::string text(const std::string& name, const std::string& fallback) const {
    const ParameterData* p = snapshot_.parameter(name);
    return p ? p->text : fallback;
  }

 private:
  const OperationSnapshot& snapshot_;
};

toolpath::ToolData toolOf(const ToolData& tool) {
  toolpath::ToolData data;
  data.number = tool.number.value_or(0);
  data.type = tool.type;
  data.name = tool.name;
  data.diameter = tool.diameterMm.value_or(0.0);
  data.pointAngle = tool.pointAngleDeg.value_or(0.0);
  data.flutes = static_cast<int>(tool.flutes.value_or(0));
  data.threadPitch = tool.threadPitchMm.value_or(0.0);
  data.fluteLength = tool.fluteLengthMm.value_or(0.0);
  data.overallLength = tool.overallLengthMm.value_or(0.0);
  data.bodyLength = tool.bodyLengthMm.value_or(0.0);
  return data;
}

}  // namespace

std::vector<toolpath::OpenedHole> holesOpenedBy(const OperationSnapshot& operation) {
  std::vector<toolpath::OpenedHole> opened;
  if (!operation.tool || !operation.tool->diameterMm) {
    return opened;
  }
  const std::string& type = operation.tool->type;
  const bool drills =
      operation.strategy == "drill" &&
      (type == "drill" || type == "reamer" || type == "boring bar" || type == "flat end mill");
  const bool bores = operation.strategy == "bore";
  if (!drills && !bores) {
    return opened;
  }
  const Parameters parameters(operation);
  const double stock = bores && parameters.boolean("useStockToLeave", false)
                           ? parameters.millimetres("stockToLeave", 0.0)
                           : 0.0;
  for (const FaceData& face : operation.faces) {
    if (!face.isCylinder) {
      continue;
    }
    const toolpath::HoleSegment segment = holeSegmentOf(face);
    const double radius = drills ? *operation.tool->diameterMm / 2.0 : segment.radius - stock;
    opened.push_back({segment.axis, radius, segment.bottom});
  }
  return opened;
}

toolpath::HoleSegment holeSegmentOf(const FaceData& face) {
  toolpath::HoleSegment segment;
  const double* p = face.axisPoint;
  const double* d = face.axisDirection;
  segment.axis = {p[0] + face.top * d[0], p[1] + face.top * d[1]};
  segment.direction = {d[0], d[1], d[2]};
  segment.top = p[2] + face.top * d[2];
  segment.bottom = p[2] + face.bottom * d[2];
  segment.radius = face.radiusMm;
  segment.opensBelow = face.opensBelow;
  return segment;
}

std::variant<toolpath::OperationData, std::string> operationDataOf(
    const OperationSnapshot& snapshot) {
  const Parameters parameters(snapshot);
  toolpath::OperationData data;
  data.name = snapshot.name;
  data.strategy = snapshot.strategy;
  if (snapshot.tool) {
    data.tool = toolOf(*snapshot.tool);
  }
  for (const FaceData& face : snapshot.faces) {
    if (!face.isCylinder) {
      return std::string("A selected face is not cylindrical.");
    }
    data.faces.push_back(holeSegmentOf(face));
  }
  data.partTop = snapshot.partTopMm;
  data.material = snapshot.partHeights;
  data.openedBefore = snapshot.openedBefore;

  data.spindleSpeed = parameters.number("tool_spindleSpeed", 0.0);
  data.useFeedPerRevolution = parameters.boolean("tool_useFeedPerRevolution", false);
  data.feedPerRevolution = parameters.millimetres("tool_feedPerRevolution", 0.0);
  data.feedCutting = parameters.millimetres("tool_feedCutting", 0.0);
  data.feedPlunge = parameters.millimetres("tool_feedPlunge", 0.0);
  data.coolant = parameters.text("tool_coolant", "flood") != "disabled";

  // Retract above the part's top; clearance above the part's top or above the retract height.
  data.retractHeightOffset = parameters.millimetres("retractHeight_offset", 5.0);
  data.clearanceHeightOffset = parameters.millimetres("clearanceHeight_offset", 5.0);
  if (parameters.text("clearanceHeight_mode", "from retract height") == "from retract height") {
    data.clearanceHeightOffset += data.retractHeightOffset;
  }
  data.topHeight = {parameters.text("topHeight_mode", "from hole top"),
                    parameters.millimetres("topHeight_offset", 0.0)};
  data.bottomHeight = {parameters.text("bottomHeight_mode", "from hole bottom"),
                       parameters.millimetres("bottomHeight_offset", 0.0)};

  data.cycleType = parameters.text("cycleType", "drilling");
  // Plain tapping follows the tap's hand.
  if (data.cycleType == "tapping") {
    data.cycleType =
        data.tool && data.tool->type == "tap left hand" ? "left-tapping" : "right-tapping";
  }
  data.autoMergeHoleSegments = parameters.boolean("autoMergeHoleSegments", false);
  data.drillTipThroughBottom = parameters.boolean("drillTipThroughBottom", false);
  data.breakThroughDepth = parameters.millimetres("breakThroughDepth", 0.0);
  data.dwellingPeriod = parameters.number("dwellingPeriod", 0.0);
  data.toChamferWidth = parameters.millimetres("toChamferWidth", 0.0);
  // The catalogue's default peck is no choice of the operation's: left unset, generation picks
  // one that suits the drill and the material.
  const ParameterData* peck = snapshot.parameter("incrementalDepth");
  data.peckingDepth = peck && peck->written ? peck->number * kMmPerCm : 0.0;

  data.threadPitch = parameters.millimetres("threadPitch", 0.0);
  data.pitchDiameterOffset = parameters.millimetres("pitchDiameterOffset", 0.0);
  data.threadingHand = parameters.text("threadingHand", "right");
  data.doMultiplePasses = parameters.boolean("doMultiplePasses", false);
  data.stepover = parameters.millimetres("stepover", 0.0);

  data.useStockToLeave = parameters.boolean("useStockToLeave", false);
  data.stockToLeave = parameters.millimetres("stockToLeave", 0.0);
  data.plungeAngle = parameters.degrees("plungeAngle", 2.0);
  data.climbMilling = parameters.text("direction", "climb") != "conventional";
  return data;
}

}  // namespace host::cam
