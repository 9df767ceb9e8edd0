#pragma once

// What `vantor make` hands the shop after the operation tree: the G-code program, the hole map
// and the HTML setup sheet when asked for, and the setup sheet as text on stdout.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "host_session.h"

namespace vantor::cli {

struct ProgramOutputs {
  std::optional<std::filesystem::path> post_file;
  std::optional<std::filesystem::path> svg_file;
  std::optional<std::filesystem::path> sheet_file;
  // What the HTML sheet's heading names.
  std::filesystem::path part_file;
  std::string material;
};

// Reads the active setup's toolpaths from the host, writes the files asked for and names each
// on `out`, then writes the setup sheet to `out`. Returns false when a file could not be written.
bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out);

}  // namespace vantor::cli
