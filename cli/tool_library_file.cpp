#include "tool_library_file.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "host/cam/local_library_root.h"
#include "library_listing.h"

namespace vantor::cli {

namespace tools = host::cam::tools;

std::optional<tools::ToolLibraryParse> read_tool_library(const std::string& library) {
  const auto root = tools::localLibraryRoot();
  std::optional<std::filesystem::path> file;
  std::string shown = library;
  if (root) {
    const auto names = list_local_libraries(*root);
    if (std::find(names.begin(), names.end(), library) != names.end()) {
      shown = std::string(tools::kLocalLibraryUrlPrefix) + library;
      file = tools::resolveLocalLibraryUrl(shown, *root);
      if (!file) {
        std::cerr << "vantor: the host cannot open " << shown
                  << ": it leads outside the local library folder\n";
        return std::nullopt;
      }
    }
  }
  std::error_code error;
  if (!file && std::filesystem::exists(library, error)) {
    file = library;
  }
  if (!file) {
    std::cerr << "vantor: no tool library '" << library
              << "': neither a name from 'vantor libraries list' nor a file\n";
    return std::nullopt;
  }
  tools::ToolLibraryParse parse = tools::readToolLibraryFile(*file);
  if (!parse.tools) {
    std::cerr << "vantor: the host cannot read the tool library " << shown << ": " << parse.error
              << '\n';
    return std::nullopt;
  }
  for (const std::string& skipped : parse.skipped) {
    std::cerr << "vantor: " << shown << ": the host skips " << skipped << '\n';
  }
  return parse;
}

}  // namespace vantor::cli
