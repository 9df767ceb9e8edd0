#pragma once

// The moves of a tool as a machine makes them, canned cycles expanded: what the check sweeps the
// cutter along. Positions in the setup's WCS in millimetres; a height of +infinity stands for
// the machine's home, above everything.

#include <cstddef>
#include <limits>
#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::cam::verify {

inline constexpr double kHome = std::numeric_limits<double>::infinity();

enum class MotionKind { Rapid, Feed, ArcCW, ArcCCW };

struct Motion {
  MotionKind kind = MotionKind::Rapid;
  toolpath::Point3 from;
  toolpath::Point3 to;
  toolpath::Point2 centre;    // arcs: in XY
  std::size_t operation = 0;  // index of the operation the move belongs to
  int hole = -1;              // index of the operation's hole it machines, -1 when not known
  int line = 0;               // line of the program, 0 for generated moves
};

// One hole of a canned cycle from `from`: across at the current height, down to the R plane at
// rapid, into the hole at feed, out to `returnZ` (at feed for tapping). Returns where the tool is.
toolpath::Point3 appendCycleMotions(std::vector<Motion>& motions, toolpath::Point3 from,
                                    toolpath::Point2 at, double bottomZ, double retractZ,
                                    double returnZ, bool feedOut, std::size_t operation, int hole,
                                    int line);

// For each of a milling toolpath's moves, the index of the hole it machines in `path.holes`:
// every rapid to a new position starts the next hole; -1 past the last one.
std::vector<int> holeOfEachMove(const toolpath::Toolpath& path);

// The moves of a toolpath as the post writes them: down from home to the clearance height over
// the first hole, the cycle's holes (back to the R plane between them) or the toolpath's moves,
// and up to the clearance height. Each move carries the index of the hole it machines.
std::vector<Motion> motionsOf(const toolpath::Toolpath& path, std::size_t operation);

}  // namespace host::cam::verify
