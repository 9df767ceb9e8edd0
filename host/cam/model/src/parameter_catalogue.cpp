#include "host/cam/parameter_catalogue.h"

namespace host::cam {

namespace {

using Kind = ParameterKind;

ParameterSpec choice(std::string name, std::string defaultValue, std::vector<std::string> values) {
  return {std::move(name), Kind::Choice, "'" + defaultValue + "'", std::move(values), {}};
}
ParameterSpec boolean(std::string name, bool defaultValue) {
  return {std::move(name), Kind::Boolean, defaultValue ? "true" : "false", {}, {}};
}
ParameterSpec number(std::string name, Kind kind, std::string defaultExpression) {
  return {std::move(name), kind, std::move(defaultExpression), {}, {}};
}
ParameterSpec geometry(std::string name) {
  return {std::move(name), Kind::Geometry, "", {}, {}};
}
ParameterSpec when(ParameterSpec spec, std::string controller, std::vector<std::string> values) {
  spec.conditions.push_back({std::move(controller), std::move(values)});
  return spec;
}

// Where each height is measured from. The bottom of a drilling cycle may also be set by the
// chamfer width a spot drill should cut.
std::vector<std::string> heightModes() {
  return {"from stock top",        "from stock bottom", "from model top",    "from model bottom",
          "from hole top",         "from hole bottom",  "from selection",    "from retract height",
          "from clearance height", "from top height",   "from bottom height"};
}
std::vector<std::string> drillBottomModes() {
  auto modes = heightModes();
  modes.push_back("to chamfer width");
  return modes;
}

const std::vector<std::string> kDrillCycles = {"drilling",      "counter-boring",
                                               "chip-breaking", "deep-drilling",
                                               "break-through", "guided-deep-drilling",
                                               "tapping",       "left-tapping",
                                               "right-tapping", "tapping-with-chip-breaking",
                                               "reaming",       "boring",
                                               "stop-boring",   "fine-boring",
                                               "back-boring",   "circular-pocket-milling",
                                               "bore-milling",  "thread-milling"};
// The cycles that cut a thread, for which the host offers the thread pitch.
const std::vector<std::string> kTappingCycles = {"tapping", "left-tapping", "right-tapping",
                                                 "tapping-with-chip-breaking"};

const std::vector<std::string> kHoleModes = {"selection-faces", "selection-points",
                                             "selection-edges", "diameter"};

// Heights every hole operation has: clearance, retract, top and bottom.
void addHeights(std::vector<ParameterSpec>& specs, std::vector<std::string> bottomModes) {
  specs.push_back(choice("clearanceHeight_mode", "from retract height", heightModes()));
  specs.push_back(number("clearanceHeight_offset", Kind::Length, "5 mm"));
  specs.push_back(choice("retractHeight_mode", "from stock top", heightModes()));
  specs.push_back(number("retractHeight_offset", Kind::Length, "5 mm"));
  specs.push_back(choice("topHeight_mode", "from hole top", heightModes()));
  specs.push_back(number("topHeight_offset", Kind::Length, "0 mm"));
  specs.push_back(choice("bottomHeight_mode", "from hole bottom", std::move(bottomModes)));
  specs.push_back(number("bottomHeight_offset", Kind::Length, "0 mm"));
}

// Spindle, feeds and coolant, shared by every cutting strategy.
void addFeeds(std::vector<ParameterSpec>& specs) {
  specs.push_back(number("tool_spindleSpeed", Kind::SpindleSpeed, "5000 rpm"));
  specs.push_back(boolean("tool_useFeedPerRevolution", false));
  specs.push_back(number("tool_feedPerRevolution", Kind::FeedPerRevolution, "0.1 mm"));
  specs.push_back(number("tool_feedCutting", Kind::FeedRate, "1000 mm/min"));
  specs.push_back(number("tool_feedPlunge", Kind::FeedRate, "333 mm/min"));
  specs.push_back(number("tool_feedRetract", Kind::FeedRate, "1000 mm/min"));
  specs.push_back(choice("tool_coolant", "flood",
                         {"disabled", "flood", "mist", "through tool", "air", "suction"}));
}

std::vector<ParameterSpec> drillCatalogue() {
  std::vector<ParameterSpec> specs;
  specs.push_back(choice("cycleType", "drilling", kDrillCycles));
  specs.push_back(choice("holeMode", "selection-faces", kHoleModes));
  specs.push_back(geometry("holeFaces"));
  specs.push_back(boolean("autoMergeHoleSegments", false));
  addHeights(specs, drillBottomModes());
  specs.push_back(number("toChamferWidth", Kind::Length, "0 mm"));
  specs.push_back(boolean("drillTipThroughBottom", false));
  specs.push_back(number("breakThroughDepth", Kind::Length, "0.5 mm"));
  specs.push_back(number("dwellingPeriod", Kind::Time, "0 s"));
  specs.push_back(number("incrementalDepth", Kind::Length, "1 mm"));
  specs.push_back(number("chipBreakDistance", Kind::Length, "0.2 mm"));
  specs.push_back(when(number("threadPitch", Kind::Length, "1 mm"), "cycleType", kTappingCycles));
  addFeeds(specs);
  return specs;
}

std::vector<ParameterSpec> threadCatalogue() {
  std::vector<ParameterSpec> specs;
  specs.push_back(choice("holeMode", "selection-faces", kHoleModes));
  specs.push_back(geometry("circularFaces"));
  specs.push_back(number("threadPitch", Kind::Length, "1 mm"));
  specs.push_back(number("pitchDiameterOffset", Kind::Length, "0 mm"));
  specs.push_back(choice("threadingHand", "right", {"right", "left"}));
  specs.push_back(choice("direction", "climb", {"climb", "conventional"}));
  addHeights(specs, heightModes());
  specs.push_back(boolean("doMultiplePasses", false));
  specs.push_back(number("numberOfStepovers", Kind::Integer, "1"));
  specs.push_back(number("stepover", Kind::Length, "0.25 mm"));
  specs.push_back(number("tolerance", Kind::Length, "0.01 mm"));
  addFeeds(specs);
  return specs;
}

std::vector<ParameterSpec> boreCatalogue() {
  std::vector<ParameterSpec> specs;
  specs.push_back(choice("holeMode", "selection-faces", kHoleModes));
  specs.push_back(geometry("circularFaces"));
  specs.push_back(choice("direction", "climb", {"climb", "conventional"}));
  addHeights(specs, heightModes());
  specs.push_back(number("tolerance", Kind::Length, "0.01 mm"));
  specs.push_back(number("pitch", Kind::Length, "1 mm"));
  specs.push_back(number("plungeAngle", Kind::Angle, "2 deg"));
  specs.push_back(boolean("useStockToLeave", false));
  specs.push_back(when(number("stockToLeave", Kind::Length, "0 mm"), "useStockToLeave", {"true"}));
  specs.push_back(boolean("doFinishingPasses", false));
  specs.push_back(number("numberOfFinishingPasses", Kind::Integer, "1"));
  addFeeds(specs);
  return specs;
}

// A folder only keeps a note of its own.
std::vector<ParameterSpec> folderCatalogue() {
  return {{"comment", Kind::Text, "''", {}, {}}};
}

struct Catalogues {
  std::vector<ParameterSpec> drill = drillCatalogue();
  std::vector<ParameterSpec> thread = threadCatalogue();
  std::vector<ParameterSpec> bore = boreCatalogue();
  std::vector<ParameterSpec> folder = folderCatalogue();
};

const Catalogues& catalogues() {
  static const Catalogues instance;
  return instance;
}

}  // namespace

std::string unitOf(ParameterKind kind) {
  switch (kind) {
    case Kind::Length:
    case Kind::FeedPerRevolution:
      return "cm";
    case Kind::Angle:
      return "rad";
    case Kind::Time:
      return "s";
    case Kind::SpindleSpeed:
      return "rpm";
    case Kind::FeedRate:
      return "cm/min";
    default:
      return "";
  }
}

std::string kindName(ParameterKind kind) {
  switch (kind) {
    case Kind::Choice:
      return "choice";
    case Kind::Boolean:
      return "boolean";
    case Kind::Length:
      return "length";
    case Kind::Angle:
      return "angle";
    case Kind::Time:
      return "time";
    case Kind::SpindleSpeed:
      return "spindle speed";
    case Kind::FeedPerRevolution:
      return "feed per revolution";
    case Kind::FeedRate:
      return "feed rate";
    case Kind::Integer:
      return "integer";
    case Kind::Text:
      return "text";
    case Kind::Geometry:
      return "geometry";
  }
  return "?";
}

const std::vector<ParameterSpec>* catalogueFor(const std::string& strategy) {
  const Catalogues& all = catalogues();
  if (strategy == "drill") {
    return &all.drill;
  }
  if (strategy == "thread") {
    return &all.thread;
  }
  if (strategy == "bore") {
    return &all.bore;
  }
  if (strategy == "folder") {
    return &all.folder;
  }
  return nullptr;
}

std::vector<std::string> knownStrategies() {
  return {"drill", "thread", "bore", "folder"};
}

}  // namespace host::cam
