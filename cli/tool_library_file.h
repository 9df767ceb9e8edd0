#pragma once

// A tool library as a command names it: a name from `vantor libraries list` (a file below the
// local library folder) or the path of a library file, read by the host's reader.

#include <optional>
#include <string>

#include "host/cam/tool_library_reader.h"

namespace vantor::cli {

// The library read by the host's reader, each skipped entry on stderr. Nothing after one line on
// stderr when there is no such library or the host cannot read it.
std::optional<host::cam::tools::ToolLibraryParse> read_tool_library(const std::string& library);

}  // namespace vantor::cli
