#pragma once

// The machine a command posts for: a bundled machine by name or a definition file.

#include <optional>
#include <string>

#include "host/post/machine_definition.h"

namespace vantor::cli {

// The machine `name_or_file` names; nothing after one line on stderr saying why not.
std::optional<host::post::MachineDefinition> machine_named(const std::string& name_or_file);

}  // namespace vantor::cli
