#pragma once

// What `vantor make` hands the shop after the operation tree: the G-code program, the hole map
// and the HTML setup sheet when asked for, and the setup sheet as text on stdout.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/machine_definition.h"
#include "host/post/machining_time.h"
#include "host_session.h"

namespace vantor::cli {

struct ProgramOutputs {
  // A program file named without an extension gets the machine's.
  std::optional<std::filesystem::path> post_file;
  std::optional<std::filesystem::path> svg_file;
  host::post::MachineDefinition machine;
  std::optional<std::filesystem::path> sheet_file;
  // What the HTML sheet's heading names.
  std::filesystem::path part_file;
  std::string material;
  // The toolpaths to write from, when not the host's own (e.g. checked against the part).
  std::optional<std::vector<host::cam::toolpath::GenerationResult>> toolpaths;
};

// Reads the active setup's toolpaths from the host, writes the files asked for and names each
// on `out`, then writes the setup sheet (the machine's rapid rate and tool change time, speeds
// and feeds within its limits) to `out`. Each operation whose speed or feeds the machine's
// limits lowered gets one console line on stderr when the program is written. Returns false
// when a file could not be written.
// The file the program goes to: `file`, with the machine's extension when it has none.
std::filesystem::path program_file(std::filesystem::path file,
                                   const host::post::MachineDefinition& machine);

// What the time estimates assume of `machine`.
host::post::MachineModel machine_model(const host::post::MachineDefinition& machine);

bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out);

}  // namespace vantor::cli
