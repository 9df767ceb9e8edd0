#pragma once

// `vantor holes PART.step [--json] [--all-sides]`: every hole of a part by the side it is
// reached from, and the setups that make them all.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_holes_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
