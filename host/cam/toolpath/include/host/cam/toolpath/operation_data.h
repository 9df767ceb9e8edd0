#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/toolpath/geometry.h"
#include "host/cam/toolpath/height_field.h"

namespace host::cam::toolpath {

// The tool of an operation, in millimetres and degrees.
struct ToolData {
  long long number = 0;
  std::string type;  // "drill", "spot drill", "tap right hand", "thread mill", "flat end mill"...
  std::string name;
  double diameter = 0.0;
  // Included angle of the tip (SIG); 0 when the tool data does not give it, then the usual
  // angle of the tool's type is taken.
  double pointAngle = 0.0;
  int flutes = 0;
  double threadPitch = 0.0;
  // What the setup sheet tells the machinist who loads the tool; 0 when the library does not
  // give it. The body length is the length below the holder: the stick-out.
  double fluteLength = 0.0;
  double overallLength = 0.0;
  double bodyLength = 0.0;
};

// A hole that an earlier operation of the setup cut, in the WCS in millimetres: on `axis`, open
// to `radius` from its top down to `bottom`.
struct OpenedHole {
  Point2 axis;
  double radius = 0.0;
  double bottom = 0.0;
};

// One bound of the machined height range: how it is measured and the offset from there.
struct HeightSetting {
  std::string mode;  // "from hole top", "from hole bottom", "to chamfer width"
  double offset = 0.0;
};

// Everything toolpath generation needs of one operation, evaluated and in millimetres, seconds,
// degrees, rpm and mm/min. Defaults are what the host uses for a parameter that is not set.
struct OperationData {
  std::string name;
  std::string strategy;  // "drill", "thread", "bore"
  std::optional<ToolData> tool;
  std::vector<HoleSegment> faces;
  // Highest point of the part in the WCS; when unknown, the highest hole top is taken.
  std::optional<double> partTop;
  // The part's material seen from above. With it, each hole gets an R plane of its own above
  // its own top, and the tool rises between holes only where the way is blocked; without it,
  // every hole shares one R plane above the part's top.
  std::shared_ptr<const HeightField> material;

  // Cutting data.
  double spindleSpeed = 0.0;
  bool useFeedPerRevolution = false;
  double feedPerRevolution = 0.0;
  double feedCutting = 0.0;
  double feedPlunge = 0.0;
  bool coolant = true;

  // Heights: clearance and retract above the part's top, top and bottom of the cut.
  double clearanceHeightOffset = 10.0;
  double retractHeightOffset = 5.0;
  HeightSetting topHeight{"from hole top", 0.0};
  HeightSetting bottomHeight{"from hole bottom", 0.0};

  // "drill"
  std::string cycleType = "drilling";
  bool autoMergeHoleSegments = false;
  bool drillTipThroughBottom = false;
  double breakThroughDepth = 0.0;
  double dwellingPeriod = 0.0;
  double toChamferWidth = 0.1;
  double peckingDepth = 0.0;  // 0: the host's own, from the drill diameter and the material

  // "drill" tapping cycles and "thread"
  double threadPitch = 0.0;  // 0: the tool's pitch

  // "thread"
  double pitchDiameterOffset = 0.0;
  std::string threadingHand = "right";
  bool doMultiplePasses = false;
  // Also the radial step of a bore cleared from solid; 0 there: 0.4 x the tool diameter.
  double stepover = 0.0;

  // "bore"
  // What earlier operations of the setup cut, when the host knows it; without it a bore
  // counts its hole as drilled wide enough for a single helix.
  std::optional<std::vector<OpenedHole>> openedBefore;
  bool useStockToLeave = false;
  double stockToLeave = 0.0;
  double plungeAngle = 2.0;
  // Climb milling turns counter-clockwise inside a hole; conventional milling clockwise.
  bool climbMilling = true;
};

}  // namespace host::cam::toolpath
