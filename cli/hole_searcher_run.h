#pragma once

// One Hole Searcher run in the simulated host: open the part, load the add-in, press
// "Hole Searcher", print the result box's text to stdout, press "Close".

#include <filesystem>
#include <optional>

#include "cli_context.h"
#include "vector_option.h"

namespace vantor::cli {

struct HoleSearcherRequest {
  std::filesystem::path part;
  std::filesystem::path addin_dir;
  // The work coordinate system of the part's setup, in the part's model coordinates: origin in
  // millimetres, axes as directions. Unset ones follow the host's defaults.
  std::optional<Triple> origin_mm;
  std::optional<Triple> z_axis;
  std::optional<Triple> x_axis;
};

// Returns the exit code: EXIT_OK with the report on stdout; EXIT_USAGE when the part cannot be
// opened or the axes do not form a coordinate system (one line on stderr); EXIT_ADDIN_ERROR
// when the add-in showed a message box, let an error escape or gave no result box.
int run_hole_searcher(const HoleSearcherRequest& request);

}  // namespace vantor::cli
