#include "library_listing.h"

#include <algorithm>
#include <system_error>

namespace vantor::cli {

namespace {

bool has_json_extension(const std::string& name) {
  static const std::string extension = ".json";
  if (name.size() <= extension.size()) {
    return false;
  }
  return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                    [](char wanted, char given) {
                      return wanted == (given >= 'A' && given <= 'Z' ? given - 'A' + 'a' : given);
                    });
}

}  // namespace

std::vector<std::string> list_local_libraries(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    return names;
  }
  fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied,
                                         error);
  for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.starts_with('.')) {
      entry.disable_recursion_pending();
      continue;
    }
    std::error_code kind_error;
    if (entry->is_regular_file(kind_error) && has_json_extension(name)) {
      names.push_back(entry->path().lexically_relative(root).generic_string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vantor::cli
