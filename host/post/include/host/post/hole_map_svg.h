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

// A top view in the setup's WCS (millimetres, X to the right, Y up): the part's outline loops,
// the holes as circles filled with their category's colour, and a legend of the categories in
// use with their hole counts.
struct HoleMap {
  std::string title;
  std::vector<std::vector<Point2>> outline;
  std::vector<MapCategory> categories;
  std::vector<MapHole> holes;
};

std::string holeMapSvg(const HoleMap& map);

// The hole map of a program: every hole that an operation machines, coloured by the kind of
// the most decisive operation on it (bore, thread mill, tap, drill, chamfer, spot drill in that
// order) and numbered in the order the program first reaches it.
HoleMap holeMapOfProgram(const std::string& title, const std::vector<std::vector<Point2>>& outline,
                         const std::vector<cam::toolpath::GenerationResult>& operations);

}  // namespace host::post
