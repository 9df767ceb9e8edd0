#pragma once

// One Hole Searcher run in the simulated host: open the part, load the add-in, press
// "Hole Searcher", print the result box's text to stdout, press "Close"; on request, draw the
// holes it found.

#include <filesystem>
#include <optional>

#include "cli_context.h"
#include "host_session.h"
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
  // Where to write the map of the found holes (SVG), if anywhere.
  std::optional<std::filesystem::path> svg_file;
};

// Returns the exit code: EXIT_OK with the report on stdout (and, with `svg_file`, the map
// written and named on stdout after the report); EXIT_USAGE when the part cannot be opened, the
// axes do not form a coordinate system or the map cannot be written (one line on stderr);
// EXIT_ADDIN_ERROR when the add-in showed a message box, let an error escape, gave no result
// box or could not tell the holes it found.
int run_hole_searcher(const HoleSearcherRequest& request);
// The same in `session`, which must not have opened a part yet.
int run_hole_searcher(HostSession& session, const HoleSearcherRequest& request);

}  // namespace vantor::cli
