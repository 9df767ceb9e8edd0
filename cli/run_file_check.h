#pragma once

// The check of a run's output files against its inputs and each other, made before the part is
// opened: a refused run does no work and writes nothing.

#include <optional>
#include <string>

#include "hole_maker_drive.h"
#include "hole_searcher_run.h"

namespace vantor::cli {

// The line that refuses the run (without "vantor: "), or nothing. The inputs are the part, the
// user material file and, for the Hole Maker, the tool library the request names.
std::optional<std::string> refuse_make_outputs(const HoleMakerRequest& request);
std::optional<std::string> refuse_search_outputs(const HoleSearcherRequest& request);

}  // namespace vantor::cli
