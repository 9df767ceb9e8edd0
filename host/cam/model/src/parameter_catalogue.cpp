/*
 * Defines the fixed parameter catalogues for the drill, thread, bore and folder strategies, and
 * the lookups that map a strategy name or a parameter kind to text. Small builders make each
 * ParameterDefinition from a name, kind, default expression, choice list and conditions. when
 * attaches a condition so that a parameter is offered only while a controller parameter holds one
 * of the listed values. Each catalogue is built once, on first use, inside a function-local static
 * and handed out by pointer, so those pointers stay valid from then on. The order of definitions
 * within a catalogue is the order in which the parameter list enumerates them.
 */
#include "host/cam/parameter_catalogue.h"

namespace host::cam {

namespace {

using Kind = ParameterKind;

ParameterDefinition choice(std::string name, std::string defaultValue,
                           std::vector<std::string> values) {
  // The default is wrapped in single quotes to make it a string literal, the same form that choice
  // writes in the store use. For example, "drilling" becomes "'drilling'". The default is not
  // checked against the list of values.
  return {std::move(name), Kind::Choice, "'" + defaultValue + "'", std::move(values), {}};
}
ParameterDefinition boolean(std::string name, bool defaultValue) {
  // Bare true or false, the same text that condition checks compare boolean controllers against.
  return {std::move(name), Kind::Boolean, defaultValue ? "true" : "false", {}, {}};
}
// The default is kept verbatim with its own unit, such as "5 mm", and the store evaluates it when
// it is built.
ParameterDefinition number(std::string name, Kind kind, std::string defaultExpression) {
  return {std::move(name), kind, std::move(defaultExpression), {}, {}};
}
ParameterDefinition geometry(std::string name) {
  // The empty default is never evaluated, because the store skips expression evaluation for
  // geometry parameters.
  return {std::move(name), Kind::Geometry, "", {}, {}};
}
// Takes the definition by value and appends, so nested calls stack conditions; the store offers a
// parameter only when all of its conditions hold.
ParameterDefinition when(ParameterDefinition definition, std::string controller,
                         std::vector<std::string> values) {
  definition.conditions.push_back({std::move(controller), std::move(values)});
  return definition;
}

// Where each height is measured from. The bottom of a drilling cycle may also be set by the
// chamfer width a spot drill should cut.
std::vector<std::string> heightModes() {
  // Builds a fresh vector on each call so that callers can extend their own copy.
  return {"from stock top",        "from stock bottom", "from model top",    "from model bottom",
          "from hole top",         "from hole bottom",  "from selection",    "from retract height",
          "from clearance height", "from top height",   "from bottom height"};
}
std::vector<std::string> drillBottomModes() {
  auto modes = heightModes();
  // The extra bottom mode pairs with the drill catalogue's toChamferWidth length.
  modes.push_back("to chamfer width");
  return modes;
}

// The values a drill operation's cycleType may take; the default cycle is "drilling".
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

// How the holes to machine are picked, shared by all three hole strategies.
const std::vector<std::string> kHoleModes = {"selection-faces", "selection-points",
                                             "selection-edges", "diameter"};

// Heights every hole operation has: clearance, retract, top and bottom.
void addHeights(std::vector<ParameterDefinition>& definitions,
                std::vector<std::string> bottomModes) {
  // Appends clearance, retract, top and bottom heights, each as a mode followed by its offset. By
  // default, clearance sits 5 mm above the retract height, which sits 5 mm above the stock top.
  definitions.push_back(choice("clearanceHeight_mode", "from retract height", heightModes()));
  definitions.push_back(number("clearanceHeight_offset", Kind::Length, "5 mm"));
  definitions.push_back(choice("retractHeight_mode", "from stock top", heightModes()));
  definitions.push_back(number("retractHeight_offset", Kind::Length, "5 mm"));
  definitions.push_back(choice("topHeight_mode", "from hole top", heightModes()));
  definitions.push_back(number("topHeight_offset", Kind::Length, "0 mm"));
  // The bottom modes are passed in so that the drill catalogue can offer its extended list.
  definitions.push_back(choice("bottomHeight_mode", "from hole bottom", std::move(bottomModes)));
  definitions.push_back(number("bottomHeight_offset", Kind::Length, "0 mm"));
}

// Spindle, feeds and coolant, shared by every cutting strategy.
void addFeeds(std::vector<ParameterDefinition>& definitions) {
  // These seven entries always come last in each cutting catalogue.
  definitions.push_back(number("tool_spindleSpeed", Kind::SpindleSpeed, "5000 rpm"));
  definitions.push_back(boolean("tool_useFeedPerRevolution", false));
  definitions.push_back(number("tool_feedPerRevolution", Kind::FeedPerRevolution, "0.1 mm"));
  definitions.push_back(number("tool_feedCutting", Kind::FeedRate, "1000 mm/min"));
  definitions.push_back(number("tool_feedPlunge", Kind::FeedRate, "333 mm/min"));
  definitions.push_back(number("tool_feedRetract", Kind::FeedRate, "1000 mm/min"));
  definitions.push_back(choice("tool_coolant", "flood",
                               {"disabled", "flood", "mist", "through tool", "air", "suction"}));
}

std::vector<ParameterDefinition> drillCatalogue() {
  std::vector<ParameterDefinition> definitions;
  // Only threadPitch carries a condition here. With cycleType at its default "drilling", which is
  // not a tapping cycle, threadPitch starts out not offered.
  definitions.push_back(choice("cycleType", "drilling", kDrillCycles));
  definitions.push_back(choice("holeMode", "selection-faces", kHoleModes));
  definitions.push_back(geometry("holeFaces"));
  definitions.push_back(boolean("autoMergeHoleSegments", false));
  addHeights(definitions, drillBottomModes());
  definitions.push_back(number("toChamferWidth", Kind::Length, "0 mm"));
  definitions.push_back(boolean("drillTipThroughBottom", false));
  definitions.push_back(number("breakThroughDepth", Kind::Length, "0.5 mm"));
  definitions.push_back(number("dwellingPeriod", Kind::Time, "0 s"));
  definitions.push_back(number("incrementalDepth", Kind::Length, "1 mm"));
  definitions.push_back(number("chipBreakDistance", Kind::Length, "0.2 mm"));
  // In the drill catalogue the pitch depends on the cycle, unlike the thread catalogue, where it
  // is always offered.
  definitions.push_back(
      when(number("threadPitch", Kind::Length, "1 mm"), "cycleType", kTappingCycles));
  addFeeds(definitions);
  return definitions;
}

std::vector<ParameterDefinition> threadCatalogue() {
  std::vector<ParameterDefinition> definitions;
  definitions.push_back(choice("holeMode", "selection-faces", kHoleModes));
  definitions.push_back(geometry("circularFaces"));
  // Always offered here, with no condition.
  definitions.push_back(number("threadPitch", Kind::Length, "1 mm"));
  definitions.push_back(number("pitchDiameterOffset", Kind::Length, "0 mm"));
  definitions.push_back(choice("threadingHand", "right", {"right", "left"}));
  definitions.push_back(choice("direction", "climb", {"climb", "conventional"}));
  addHeights(definitions, heightModes());
  definitions.push_back(boolean("doMultiplePasses", false));
  definitions.push_back(number("numberOfStepovers", Kind::Integer, "1"));
  definitions.push_back(number("stepover", Kind::Length, "0.25 mm"));
  definitions.push_back(number("tolerance", Kind::Length, "0.01 mm"));
  addFeeds(definitions);
  return definitions;
}

std::vector<ParameterDefinition> boreCatalogue() {
  std::vector<ParameterDefinition> definitions;
  definitions.push_back(choice("holeMode", "selection-faces", kHoleModes));
  definitions.push_back(geometry("circularFaces"));
  definitions.push_back(choice("direction", "climb", {"climb", "conventional"}));
  addHeights(definitions, heightModes());
  definitions.push_back(number("tolerance", Kind::Length, "0.01 mm"));
  definitions.push_back(number("pitch", Kind::Length, "1 mm"));
  definitions.push_back(number("plungeAngle", Kind::Angle, "2 deg"));
  definitions.push_back(boolean("useStockToLeave", false));
  // useStockToLeave defaults to false, so stockToLeave is hidden until that flag is written as
  // true.
  definitions.push_back(
      when(number("stockToLeave", Kind::Length, "0 mm"), "useStockToLeave", {"true"}));
  definitions.push_back(boolean("doFinishingPasses", false));
  // Unlike stockToLeave, this count has no condition and stays offered whatever doFinishingPasses
  // holds.
  definitions.push_back(number("numberOfFinishingPasses", Kind::Integer, "1"));
  addFeeds(definitions);
  return definitions;
}

// A folder only keeps a note of its own.
std::vector<ParameterDefinition> folderCatalogue() {
  // A single text parameter whose default is an empty quoted string; folders get no heights or
  // feeds.
  return {{"comment", Kind::Text, "''", {}, {}}};
}

// The members are built in declaration order, each by its builder, when the single instance is
// first constructed.
struct Catalogues {
  std::vector<ParameterDefinition> drill = drillCatalogue();
  std::vector<ParameterDefinition> thread = threadCatalogue();
  std::vector<ParameterDefinition> bore = boreCatalogue();
  std::vector<ParameterDefinition> folder = folderCatalogue();
};

const Catalogues& catalogues() {
  // A function-local static is initialised exactly once, on the first call, even with concurrent
  // callers, and its members keep their addresses afterwards.
  static const Catalogues instance;
  return instance;
}

}  // namespace

// Gives the unit that float writes append to the number. It uses cm, rad and cm/min where the
// default expressions are written in mm, deg and mm/min. Kinds with no unit, such as Choice,
// Boolean, Integer, Text and Geometry, get an empty string.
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

// "?" is reached only for a value outside the enumerators listed.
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

// Matches names exactly and case-sensitively, returning nullptr for any other name.
const std::vector<ParameterDefinition>* catalogueFor(const std::string& strategy) {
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

// Lists exactly the four names that catalogueFor resolves.
std::vector<std::string> knownStrategies() {
  return {"drill", "thread", "bore", "folder"};
}

}  // namespace host::cam
