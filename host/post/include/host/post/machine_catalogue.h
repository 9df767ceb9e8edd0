#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/post/machine_definition.h"

namespace host::post {

// The folder of the bundled machine definitions (one NAME.json each): $VANTOR_MACHINES_DIR
// when set, else "machines" beside the running program, else the build's own folder.
std::filesystem::path bundledMachinesFolder();

// The names of the machines in `folder`, sorted.
std::vector<std::string> machineNames(const std::filesystem::path& folder);

// A bundled machine by its name, or the definition file `nameOrFile` names (a path with a '/'
// or ending in ".json"). Throws std::invalid_argument saying what is wrong: no such machine
// (naming those there are), an unreadable file, or the definition's own fault.
MachineDefinition loadMachine(const std::string& nameOrFile, const std::filesystem::path& folder);

}  // namespace host::post
