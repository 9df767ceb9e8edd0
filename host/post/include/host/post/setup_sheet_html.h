#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/hole_map_svg.h"
#include "host/post/machining_time.h"

namespace host::post {

// What the sheet's heading says about the job. Empty texts are shown as not given.
struct SheetHeading {
  std::string partFile;
  std::string setup;
  std::string material;
  std::string machine;
  std::string date;
  std::string programFile;
  int programNumber = 0;  // 0: no program was written
};

// What the part's analysis says of a hole that its toolpaths do not: how it is classified.
struct HoleDescription {
  Point2 at;  // where it opens, in the setup's WCS (mm)
  double top = 0.0;
  double bottom = 0.0;
  std::vector<double> diameters;  // mm, widest first
  std::string kind;               // e.g. "Counterbore", "Simple Hole"
  std::string thread;             // e.g. "M6x1.0"; "" when not tapped
};

struct SheetContent {
  SheetHeading heading;
  PartOutline outline;
  // The analysis's holes, matched to the program's holes by position (within 0.01 mm); holes
  // without a description are described by their toolpaths alone.
  std::vector<HoleDescription> holes;
  std::vector<cam::toolpath::GenerationResult> operations;
  MachineModel machine;
};

// The setup sheet as one self-contained HTML page (inline CSS and SVG, no script, no outside
// resource) that prints on A4 and Letter: the heading, the hole map, the holes in program
// order with the operations and tools on each, the tools to load and the operations with their
// cutting data and times. Every text from the part and the library is escaped.
std::string setupSheetHtml(const SheetContent& content);

}  // namespace host::post
