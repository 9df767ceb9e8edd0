#pragma once

// `vantor make PART.step --library NAME --material NAME [...]`: the Hole Maker pressed on a
// part, as a person would in the host.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_make_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
