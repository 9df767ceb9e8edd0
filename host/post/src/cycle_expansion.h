#pragma once

#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post::detail {

// One step of a drilling cycle written out for a control without canned cycles.
struct CycleStep {
  enum class Kind { Rapid, Feed, Dwell, SpindleReverse, SpindleForward };
  Kind kind = Kind::Rapid;
  cam::toolpath::Point3 to;  // Rapid, Feed
  double feed = 0.0;         // Feed, mm/min
  double seconds = 0.0;      // Dwell
};

// The moves a control makes for `cycle` in G99 mode (back to each hole's R plane after it),
// starting at `from`, step for step as LinuxCNC's interpreter makes them: across at the
// current height, down to R, then per cycle: a feed to depth (G81); with a dwell (G82); pecks
// back to R and down again at rapid to 0.254 mm above the last depth (G83); pecks that back off
// 0.254 mm (G73); in and out at the feed with the spindle reversed at the bottom (G84, G74).
std::vector<CycleStep> expandCycle(const cam::toolpath::DrillCycle& cycle,
                                   const cam::toolpath::Point3& from);

// Points along a helical arc from `from`, each chord within `tolerance` of the helix; the last
// is the arc's end.
std::vector<cam::toolpath::Point3> helixPoints(const cam::toolpath::Point3& from,
                                               const cam::toolpath::Move& arc, double tolerance);

}  // namespace host::post::detail
