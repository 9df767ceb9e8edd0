#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/geometry.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::post {

using cam::toolpath::Point2;

struct MapCategory {
  std::string label;
  std::string colour;  // an SVG colour, e.g. "#1f77b4"
};

struct MapHole {
  Point2 at;
  double radius = 0.0;
  std::size_t category = 0;  // index into HoleMap::categories
  int number = 0;            // the label drawn beside it; 0 for none
  // Shown when the pointer rests on the hole (its SVG title); empty for none.
  std::string note;
};

using Polyline = std::vector<Point2>;

// The part seen from above: the edges in front and those behind material.
struct PartOutline {
  std::vector<Polyline> visible;
  std::vector<Polyline> hidden;
};

// A top view in the setup's WCS (millimetres, X to the right, Y up): the part as seen from
// above (its visible edges drawn solid, the hidden ones dashed) with its overall dimensions,
// the work zero with the X and Y axes, the holes as circles of their diameter filled with their
// category's colour, and a legend of the categories in use with their hole counts.
struct HoleMap {
  std::string title;
  PartOutline outline;
  std::vector<MapCategory> categories;
  std::vector<MapHole> holes;
  // Pixels of the part's longer side; texts keep their size, so a smaller drawing reads larger
  // when the picture is scaled to a page.
  double drawingWidth = 800.0;
};

std::string holeMapSvg(const HoleMap& map);

// The hole map of a program: every hole that an operation machines, coloured by the kind of
// the most decisive operation on it (bore, thread mill, tap, drill, chamfer, spot drill in that
// order) and numbered in the order the program first reaches it.
HoleMap holeMapOfProgram(const std::string& title, const PartOutline& outline,
                         const std::vector<cam::toolpath::GenerationResult>& operations);

}  // namespace host::post
