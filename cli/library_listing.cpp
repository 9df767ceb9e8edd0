#include "library_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <set>
#include <system_error>
#include <utility>

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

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

// The folder's device and inode; nothing when it cannot be examined.
std::optional<std::pair<dev_t, ino_t>> identity_of(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return std::make_pair(info.st_dev, info.st_ino);
}

}  // namespace

std::vector<std::string> list_local_libraries(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    return names;
  }
  std::set<std::pair<dev_t, ino_t>> entered;
  std::deque<fs::path> folders{root};
  std::deque<fs::path> linked_folders;
  while (!folders.empty() || !linked_folders.empty()) {
    std::deque<fs::path>& queue = folders.empty() ? linked_folders : folders;
    const fs::path folder = std::move(queue.front());
    queue.pop_front();
    const auto identity = identity_of(folder);
    if (!identity || !entered.insert(*identity).second) {
      continue;
    }
    std::vector<fs::directory_entry> entries;
    fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
      entries.push_back(*entry);
    }
    error.clear();
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& found : entries) {
      const std::string name = found.path().filename().string();
      if (name.starts_with('.')) {
        continue;
      }
      std::error_code kind_error;
      if (found.is_directory(kind_error)) {
        (found.is_symlink(kind_error) ? linked_folders : folders).push_back(found.path());
      } else if (found.is_regular_file(kind_error) && has_json_extension(name)) {
        names.push_back(found.path().lexically_relative(root).generic_string());
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vantor::cli
