#pragma once

// `vantor demo`: the Hole Searcher and then the Hole Maker on the bundled example part, with the
// bundled tool library, in a temporary APPDATA so that nothing of the user's is read or touched.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_demo_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
