#pragma once

// The check of a tool's moves against the setup's bodies. The cutter sweeps every move; the
// cutting part may remove only what its operation is meant to remove at the hole it stands in:
// the hole's own volume (empty in the finished part), for taps and thread mills the thread to
// its major diameter over the hole's wall, for spot drills and chamfer tools a band at the
// hole's rim as wide as the cone cuts there, and for pointed drills the point under a blind
// hole's floor (never through it). Shank, holder and rapids may touch nothing else either.
//
// Tolerance: contacts shallower than kContactTolerance are not violations; every violation
// deeper than kGuaranteedDepth is reported, its depth at most that much short. These follow
// from the grid's cell size (a ray every 0.1 mm), the chordal deviation of the faces' outlines
// and meshes (0.01 mm) and the spacing of the cutter's positions along a move (at most 0.05 mm
// of scallop).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/verify/cutter.h"
#include "host/cam/verify/motion.h"
#include "host/cam/verify/part_grid.h"

namespace host::cam::verify {

inline constexpr double kContactTolerance = 0.05;  // mm
inline constexpr double kGuaranteedDepth = 0.2;    // mm

enum class ViolationCause {
  OutsideHole,   // the cutter takes material the operation is not meant to remove
  ThroughFloor,  // a drill point goes through the floor under a blind hole
  FilledHole,    // another body fills the hole (a pin, a bolt)
};

const char* violationCauseText(ViolationCause cause);

struct CheckedOperation {
  std::string name;
  Cutter cutter;
};

struct Violation {
  std::size_t operation = 0;
  int hole = -1;                 // the moves' hole index, -1 when the moves do not tell
  std::optional<HoleWall> wall;  // the hole wall the tool stood in, when it stood in one
  ViolationCause cause = ViolationCause::OutsideHole;
  CutterPart part = CutterPart::Cutting;
  bool rapid = false;
  toolpath::Point3 toolAt;  // the tool's tip where the violation is deepest
  std::string body;         // the body it reaches into
  double depth = 0.0;       // mm
  int line = 0;             // program line of the move, 0 for generated moves
};

// Sweeps the cutter of each motion's operation along it. One violation per operation, hole,
// cause, part of the cutter and kind of move (rapid or not), the deepest, in the order found.
std::vector<Violation> checkMotions(PartGrid& grid, const std::vector<CheckedOperation>& operations,
                                    const std::vector<Motion>& motions);

// "the cutting part cuts 0.300 mm outside the hole at X10.000 Y5.000 Z-3.000 (body 'Plate')",
// with "in a rapid move" for rapids.
std::string violationText(const Violation& violation);

}  // namespace host::cam::verify
