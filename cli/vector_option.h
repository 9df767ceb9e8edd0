#pragma once

// Points and directions typed on the command line as "X,Y,Z".

#include <array>
#include <optional>
#include <string>

namespace vantor::cli {

using Triple = std::array<double, 3>;

// Three finite numbers separated by commas (blanks around them allowed), or nothing.
std::optional<Triple> parse_triple(const std::string& text);

// How far from the part's origin, in mm, a point typed on the command line may lie. The hole
// analysis tells hole positions apart to 1e-5 mm; beyond about 8e10 mm the spacing of doubles
// is coarser than that, and far beyond, coordinates lose all precision (an origin 1e300 mm
// away gives a report of holes that are not there). The limit keeps a wide margin.
inline constexpr double MAX_POINT_DISTANCE_MM = 1e10;

// Checks for CLI11's `check`: the empty text when the option is valid, else why not.
std::string check_triple(const std::string& text);
// Three numbers, each within MAX_POINT_DISTANCE_MM.
std::string check_point(const std::string& text);
std::string check_direction(const std::string& text);

}  // namespace vantor::cli
