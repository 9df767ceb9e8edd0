#include "tool_library_file.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "host/cam/local_library_root.h"
#include "library_listing.h"
#include "printable_text.h"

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
        std::cerr << "vantor: the host cannot open " << printable(shown)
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
    std::cerr << "vantor: no tool library '" << printable(library)
              << "': neither a name from 'vantor libraries list' nor a file\n";
    return std::nullopt;
  }
  tools::ToolLibraryParse parse = tools::readToolLibraryFile(*file);
  if (!parse.tools) {
    std::cerr << "vantor: the host cannot read the tool library " << printable(shown) << ": "
              << printable(parse.error) << '\n';
    return std::nullopt;
  }
  for (const std::string& skipped : parse.skipped) {
    std::cerr << "vantor: " << printable(shown) << ": the host skips " << printable(skipped)
              << '\n';
  }
  return parse;
}

}  // namespace vantor::cli
