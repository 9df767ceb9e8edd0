#pragma once

// `vantor batch DIR --library NAME --material NAME [make options] --out DIR [--jobs N]`: every
// STEP part below a folder, each made by a `vantor make` of its own, with a summary.

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_batch_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
