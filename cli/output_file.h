#pragma once

// Files the commands write on request (G-code program, hole maps, JSON): never half written.
// The text goes to a new file in the target's folder, is flushed to the disk and only then
// renamed over the target, so the target is either the old file or the whole new one. A
// target that is a link keeps the link; the file it points at is replaced.

#include <filesystem>
#include <ostream>
#include <string>

namespace vantor::cli {

// Writes `text` to `file`; false after one line on stderr naming the file and the system's
// reason when it cannot be written. On failure (a full disk, a file size limit ...) the new
// file is removed and the old one stays as it was.
bool write_whole_file(const std::filesystem::path& file, const std::string& text);

// Writes `text` to `file` and says "<what> written to <file>" on `report`; false after one line
// on stderr when the file cannot be written.
bool write_output_file(const std::filesystem::path& file, const std::string& text,
                       const std::string& what, std::ostream& report);

}  // namespace vantor::cli
