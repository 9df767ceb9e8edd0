#pragma once

// `vantor materials list|show|save|delete`: the "Manage Materials" dialog driven as a person
// would, through the simulated host: open it, pick a material, type into the form, press its
// buttons, answer the confirmation, press "Save and Close".

#include <CLI/CLI.hpp>

#include "cli_context.h"

namespace vantor::cli {

void add_materials_command(CLI::App& app, CliContext& context);

}  // namespace vantor::cli
