#pragma once

// `vantor search PART.step`: the Hole Searcher pressed on a part, as a person would in the
// host.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_search_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
