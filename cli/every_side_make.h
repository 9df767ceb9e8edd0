#pragma once

// `vantor make --all-sides`: the Hole Maker run once per side the part's holes need, each in a
// setup of its own named after its side ("+Z", "-X", or the direction "X,Y,Z"), its WCS Z
// pointing out of that side and its origin at the corner of the part's bounding box with the
// lowest X and Y and the highest Z, the holes planned for other sides taken out of its
// operations; per setup its tree, program, hole map and sheet, then the total machining time.

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "host_session.h"
#include "side_survey.h"

namespace vantor::cli {

struct HoleMakerRequest;

// The `--all-sides` flag of `vantor make`; it excludes the options that place one setup.
void add_all_sides_flag(CLI::App& make, bool& all_sides);

// Runs the Hole Maker in one setup per side of the fewest setups that make every hole (see
// `vantor holes`), from `survey` when the part was surveyed already (else it is surveyed here).
// Files asked for get the side in their names: NAME-<side>.nc. Returns the worst exit code of
// the runs.
int make_every_side(HostSession& session, const std::string& button,
                    const HoleMakerRequest& request, std::optional<HoleSurvey> survey,
                    std::ostream& out);

}  // namespace vantor::cli
