#pragma once

// `vantor libraries list | show LIBRARY [--json]`: the user's local tool libraries as the
// add-in lists them, and one library's tools as the host reads them (the host's own reader and
// tool objects, no add-in involved).

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_libraries_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
