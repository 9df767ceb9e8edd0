#pragma once

// Files the commands write on request (G-code program, hole maps): written whole, then named on
// the report stream.

#include <filesystem>
#include <ostream>
#include <string>

namespace vantor::cli {

// Writes `text` to `file`; false after one line on stderr when the file cannot be written.
bool write_whole_file(const std::filesystem::path& file, const std::string& text);

// Writes `text` to `file` and says "<what> written to <file>" on `report`; false after one line
// on stderr when the file cannot be written.
bool write_output_file(const std::filesystem::path& file, const std::string& text,
                       const std::string& what, std::ostream& report);

}  // namespace vantor::cli
