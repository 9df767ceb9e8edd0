#pragma once

// What `vantor make` hands the shop after the operation tree: the G-code program and the hole
// map when asked for, and the setup sheet on stdout.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "host/post/machine_definition.h"
#include "host_session.h"

namespace vantor::cli {

struct ProgramOutputs {
  // A program file named without an extension gets the machine's.
  std::optional<std::filesystem::path> post_file;
  std::optional<std::filesystem::path> svg_file;
  host::post::MachineDefinition machine;
};

// Reads the active setup's toolpaths from the host, writes the files asked for and names each
// on `out`, then writes the setup sheet (the machine's rapid rate and tool change time, speeds
// and feeds within its limits) to `out`. Each operation whose speed or feeds the machine's
// limits lowered gets one console line on stderr when the program is written. Returns false
// when a file could not be written.
bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out);

}  // namespace vantor::cli
