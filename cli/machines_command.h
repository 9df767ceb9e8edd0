#pragma once

// `vantor machines [list | show NAME|FILE.json]`: the machines the post writes programs for.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_machines_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
