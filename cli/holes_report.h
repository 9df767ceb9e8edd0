#pragma once

// The holes of a part by side, for a person (text) and for programs (JSON).

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "side_survey.h"

namespace vantor::cli {

// Per side "+X: 7 holes reachable" and a line per hole, its partial holes, then
// "Setups needed: 2 (+Y 15 holes, +X 7 holes)".
void print_hole_survey(std::ostream& out, const std::string& part_name, const HoleSurvey& survey);

// {"part", "units": "mm", "sides": [{"side", "z_axis", "x_axis", "origin", "holes_reachable",
// "holes": [HOLE...], "partial_holes": [HOLE...]}], "setups": [{"side", "holes"}]}; a HOLE is
// {"id", "type", "kind", "thread" (null for none), "position", "segments": [{"diameter",
// "depth"}], "through", "reachable", "setup" (null for partial holes), "arc_degrees"}.
nlohmann::ordered_json hole_survey_json(const std::string& part_name, const HoleSurvey& survey);

}  // namespace vantor::cli
