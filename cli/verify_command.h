#pragma once

// `vantor verify PROGRAM.nc PART.step --library NAME`: checks a G-code program against the part
// as `vantor make --post` checks its own programs before writing them.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_verify_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
