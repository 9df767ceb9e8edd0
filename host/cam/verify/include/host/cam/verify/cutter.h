#pragma once

// The solid of a tool as it turns in the spindle: the cutting part, the shank up to the holder,
// and the holder, as sections of a body of revolution about the tool's axis, measured from the
// tool's tip upward in millimetres. Above the last section the spindle is taken to go on at the
// last section's width, so the tool is a column open to the top.

#include <optional>
#include <string>
#include <vector>

#include "host/cam/tool_record.h"
#include "host/cam/toolpath/operation_data.h"

namespace host::cam::verify {

enum class CutterPart { Cutting, Shank, Holder };

const char* cutterPartLabel(CutterPart part);

// What the cutting part is allowed to remove besides the hole's own volume.
enum class CutterKind {
  Drill,         // a pointed drill: its point may sink under a blind hole's floor, never through it
  RimCutter,     // spot and centre drills, chamfer mills, countersinks: a band at the hole's rim
  ThreadCutter,  // taps and thread mills: the thread to its major diameter
  Mill,          // everything else: nothing
};

// A frustum from `bottom` to `top` (heights above the tip), radius `bottomRadius` at its bottom
// and `topRadius` at its top.
struct CutterSection {
  double bottom = 0.0;
  double top = 0.0;
  double bottomRadius = 0.0;
  double topRadius = 0.0;
  CutterPart part = CutterPart::Cutting;
};

struct Cutter {
  std::string type;
  CutterKind kind = CutterKind::Mill;
  double radius = 0.0;        // of the cutting part
  double pointAngle = 180.0;  // included angle of the tip, degrees; 180 for a flat end
  double threadPitch = 0.0;   // the largest pitch a thread cutter cuts, mm
  double fluteLength = 0.0;
  double stickOut = 0.0;                // from the tip to the holder
  bool defaultHolder = false;           // the library gave no holder
  std::vector<CutterSection> sections;  // from the tip upward

  // The lowest height above the tip at which the tool is at least `r` wide (its lower surface
  // at distance r from the axis); +infinity when the tool is never that wide.
  double lowestHeightAt(double r) const;
  // The tool's widest radius at heights up to `h` above the tip.
  double radiusUpTo(double h) const;
  // Which part of the tool is at height `h` above the tip.
  CutterPart partAt(double h) const;
  // The widest radius of the whole tool.
  double outerRadius() const;
};

// From the library: the cutting part's diameter (DC), point or taper angle (SIG, TA) and tip
// (tip-diameter) by type, its flutes (LCF), a neck no wider than the flutes up to the shoulder
// (shoulder-length), the shank (SFDM) up to the stick-out (LB), and the holder's sections.
// Defaults for what a library entry may leave out, in mm: flutes 3 diameters long; a stick-out
// of the overall length less a grip of 2 shank diameters (at least 10 mm), never shorter than
// the flutes, or flutes + 15 mm without an overall length; and, without holder geometry, a
// holder ø(2 x shank + 16 mm), at least ø32 mm (an ER collet chuck's nut), from the stick-out up.
Cutter cutterOf(const tools::ToolRecord& tool);

// The cutter of the first cutting tool of a library with this post number; nothing when the
// library has none.
std::optional<Cutter> cutterOfNumber(const std::vector<tools::ToolRecord>& library,
                                     long long number);

// The same from the tool data a toolpath carries (no lengths, no holder: all defaults).
Cutter cutterOf(const toolpath::ToolData& tool);

}  // namespace host::cam::verify
