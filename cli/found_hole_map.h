#pragma once

// The hole map of what the Hole Searcher found: a top view in the setup's WCS (mm) with every
// found hole where it opens, drawn with its widest diameter, coloured by its kind and numbered
// in the add-in's order.

#include <string>
#include <vector>

#include "host/post/hole_map_svg.h"
#include "host/post/setup_sheet_html.h"
#include "host/sim/found_holes.h"

namespace vantor::cli {

// Legend labels, in legend order.
inline const std::string SIMPLE_HOLE_LABEL = "Simple Hole";
inline const std::string COUNTERBORE_LABEL = "Counterbore";
inline const std::string TAPPED_HOLE_LABEL = "Simple Hole (Thread Match)";
inline const std::string TAPPED_COUNTERBORE_LABEL = "Counterbore (Thread Match)";

host::post::HoleMap found_hole_map(const std::string& title, const host::post::PartOutline& outline,
                                   const std::vector<host::sim::FoundHole>& holes);

// The found holes as the setup sheet describes them: where each opens, its top and bottom, its
// diameters, its kind and its thread. Holes without a cylinder are left out.
std::vector<host::post::HoleDescription> hole_descriptions(
    const std::vector<host::sim::FoundHole>& holes);

}  // namespace vantor::cli
