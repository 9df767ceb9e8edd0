#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/toolpath/geometry.h"
#include "host/cam/toolpath/operation_data.h"

namespace host::cam::toolpath {

// The canned drilling cycles of a drill operation.
enum class CycleKind {
  Drilling,       // feed to depth, rapid out
  CounterBoring,  // feed to depth, dwell, rapid out
  DeepDrilling,   // pecks with a full retract
  ChipBreaking,   // pecks with a short retract
  RightTapping,   // feed in and out at rpm x pitch, spindle reversing at depth
  LeftTapping,
};

// What the operation does to the hole, as the shop names it (the hole map colours by it).
enum class MachiningKind { SpotDrill, Drill, Chamfer, Tap, ThreadMill, Bore };

const char* machiningKindLabel(MachiningKind kind);

// One hole of a drilling cycle: where it is, how deep the tool tip goes and its R plane.
struct CyclePoint {
  Point2 at;
  double z = 0.0;
  double retractZ = 0.0;
  // Set when the straight way from the previous hole at its R plane would cross higher
  // material: the cycle ends there, the tool rises to this height, goes across, and the cycle
  // starts again over this hole.
  std::optional<double> riseTo;
};

struct DrillCycle {
  CycleKind kind = CycleKind::Drilling;
  double retractZ = 0.0;           // the highest R plane of its points
  double feed = 0.0;               // mm/min
  double peck = 0.0;               // pecking cycles only
  double dwell = 0.0;              // seconds, counter-boring only
  std::vector<CyclePoint> points;  // in machining order
};

enum class MoveKind { Rapid, Feed, ArcCW, ArcCCW };

// A move to `to`; arcs turn about `centre` (in XY, at the move's plane) and may climb in Z.
struct Move {
  MoveKind kind = MoveKind::Rapid;
  Point3 to;
  Point2 centre;
  double feed = 0.0;  // mm/min, not for rapids
};

// A hole that the toolpath machines, in machining order.
struct MachinedHole {
  Point2 at;
  double radius = 0.0;
  double top = 0.0;
  double bottom = 0.0;
};

// The toolpath of one operation, in the setup's WCS in millimetres. A drill operation is one
// canned cycle over its points; thread and bore operations are moves that start with a rapid
// at the clearance height above the first hole and end at the retract height.
struct Toolpath {
  std::string operationName;
  std::string strategy;
  MachiningKind kind = MachiningKind::Drill;
  ToolData tool;
  double spindleSpeed = 0.0;
  bool spindleClockwise = true;
  bool coolant = true;
  double clearanceZ = 0.0;
  double retractZ = 0.0;
  std::optional<DrillCycle> cycle;
  std::vector<Move> moves;
  std::vector<MachinedHole> holes;
};

// What generation gives for one operation: a toolpath, or why there is none.
struct GenerationResult {
  std::string operationName;
  std::optional<Toolpath> toolpath;
  std::string error;
  bool ok() const { return toolpath.has_value(); }
};

}  // namespace host::cam::toolpath
