#pragma once

// The local tool libraries as the add-in finds them for its dialog: every file matching
// *.json (letter case ignored) below the local library folder at any depth, skipping files and
// folders whose names begin with a dot. A library's name is its path relative to the folder
// with "/" between the parts ("Shop/Drills/Small.json").

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantor::cli {

// The names in byte order; empty when the folder does not exist or is not a folder. Folders
// that cannot be read are passed over; links to files are listed. Links to folders are entered
// after the folders reached without links, and each folder (known by its device and inode)
// once: a folder reached directly keeps its own name, and a link loop ends.
std::vector<std::string> list_local_libraries(const std::filesystem::path& root);

}  // namespace vantor::cli
