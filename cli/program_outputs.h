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
#include "host/post/tool_numbers.h"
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

// The file the program goes to: `file`, with the machine's extension when it has none (an
// empty name, a folder, a device or a name ending in "/" stays as it is, to be refused).
std::filesystem::path program_file(std::filesystem::path file,
                                   const host::post::MachineDefinition& machine);

// What the time estimates assume of `machine`.
host::post::MachineModel machine_model(const host::post::MachineDefinition& machine);

// The toolpaths the outputs are written from (`outputs.toolpaths`, else the host's) as the
// outputs show them: those with values no machine can run taken out (one warning line each on
// stderr), and their tools numbered as the program calls them on the outputs' machine.
struct PostedSetup {
  std::vector<host::cam::toolpath::GenerationResult> toolpaths;
  host::post::ToolNumbering numbering;
  bool renumber_tools = false;
  bool values_refused = false;  // some toolpath was taken out
};

PostedSetup posted_setup(HostSession& session, const ProgramOutputs& outputs, bool renumber_tools);

// Why a program of `posted` cannot be written (the first problem of its tool numbers, two tools
// sharing a number, say), as one line without "vantor: "; nothing when it can.
std::optional<std::string> refuse_tool_numbers(const PostedSetup& posted);

// Writes the files asked for and names each on `out`, then writes the setup sheet (the
// machine's rapid rate and tool change time, speeds and feeds within its limits) to `out`. Each
// operation whose speed or feeds the machine's limits lowered gets one console line on stderr
// when the program is written. Returns false when a file could not be written.
bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, const PostedSetup& posted,
                           std::ostream& out);

// What a Hole Maker run was asked to write.
struct MakeOutputs {
  std::optional<std::filesystem::path> json_file;
  ProgramOutputs program;
  bool renumber_tools = false;
};

// After the run: prints the setup's operation tree to `out`; then, unless the run was
// cancelled or created no operations (said on stderr) or the program's tool numbers are
// refused (one line), writes the JSON tree, the program, the map and the HTML sheet asked for
// and prints the setup sheet. Returns EXIT_OK, EXIT_ADDIN_ERROR when the program leaves out a
// toolpath no machine can run, EXIT_USAGE for a refusal or a file that could not be written.
int print_and_write_outputs(HostSession& session, const std::string& program_name, bool cancelled,
                            const MakeOutputs& outputs, std::ostream& out);

}  // namespace vantor::cli
