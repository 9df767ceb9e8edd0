// The host's local tool libraries: which library files exist below the user's application-data
// folder, and opening the one the Hole Maker dialog names through the host's library manager.
// The add-in never reads a library file itself; it only lists paths and hands the host a URL.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "vantor/addin_state.h"
#include "vantor/failure_text.h"
#include "vantor/operations/operations.h"

namespace vantor {

namespace {

namespace fs = std::filesystem;

const std::string LIBRARY_URL_PREFIX = "toollibraryroot://Local/";
constexpr std::string_view LIBRARY_EXTENSION = ".json";

bool begins_with_dot(const fs::path& name) {
  const std::string text = name.string();
  return !text.empty() && text.front() == '.';
}

// "*.json" as the host's platform matches it: letter case does not matter.
bool has_library_extension(const std::string& name) {
  if (name.size() < LIBRARY_EXTENSION.size()) {
    return false;
  }
  const std::string_view tail =
      std::string_view(name).substr(name.size() - LIBRARY_EXTENSION.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char lower =
        (tail[i] >= 'A' && tail[i] <= 'Z') ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (lower != LIBRARY_EXTENSION[i]) {
      return false;
    }
  }
  return true;
}

// A folder as the file system knows it, whatever path reaches it.
struct FolderIdentity {
  dev_t device;
  ino_t inode;
  bool operator<(const FolderIdentity& other) const {
    return std::tie(device, inode) < std::tie(other.device, other.inode);
  }
};

std::optional<FolderIdentity> identity_of(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FolderIdentity{info.st_dev, info.st_ino};
}

// Every library file below `root`, at any depth. Names beginning with a dot are hidden: such
// files are not listed and such folders are not entered. Folders that cannot be read are
// passed over. Links to folders are followed (a shop's shared folder is often linked in), after
// the folders reached without links, and a folder is entered only once, known by its device and
// inode: a folder that is also reached directly keeps its own name, and a link cycle ends.
std::map<std::string, std::string> find_library_files(const fs::path& root) {
  std::map<std::string, std::string> found;
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    return found;  // a file where the folder should be holds no libraries
  }
  std::set<FolderIdentity> entered;
  std::deque<fs::path> folders{root};
  std::deque<fs::path> linked_folders;
  while (!folders.empty() || !linked_folders.empty()) {
    const bool through_link = folders.empty();
    std::deque<fs::path>& queue = through_link ? linked_folders : folders;
    const fs::path folder = std::move(queue.front());
    queue.pop_front();
    const auto identity = identity_of(folder);
    if (!identity || !entered.insert(*identity).second) {
      continue;
    }
    fs::directory_iterator listing(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
      if (folder == root) {
        throw fs::filesystem_error("cannot list the library folder", root, error);
      }
      error.clear();
      continue;  // an unreadable folder below the root holds nothing we can offer
    }
    // In name order, so that of two links to one folder the same one names it every time.
    std::vector<fs::directory_entry> entries;
    for (; listing != fs::directory_iterator(); listing.increment(error)) {
      if (error) {
        throw fs::filesystem_error("cannot list the library folder", folder, error);
      }
      entries.push_back(*listing);
    }
    if (error) {
      throw fs::filesystem_error("cannot list the library folder", folder, error);
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
      const fs::path name = entry.path().filename();
      if (begins_with_dot(name)) {
        continue;  // hidden: neither listed nor entered
      }
      std::error_code unreadable;
      if (entry.is_directory(unreadable)) {
        (entry.is_symlink(unreadable) ? linked_folders : folders).push_back(entry.path());
        continue;
      }
      if (!entry.is_regular_file(unreadable) || !has_library_extension(name.string())) {
        continue;
      }
      const std::string relative_path_url = entry.path().lexically_relative(root).generic_string();
      const std::string& display_name = relative_path_url;
      found[display_name] = relative_path_url;
    }
  }
  return found;
}

void show(const UiPtr& ui, const std::string& text) {
  if (ui) {
    ui->messageBox(text);
  }
}

}  // namespace

std::map<std::string, std::string> _get_local_tool_libraries(const UiPtr& ui) {
  try {
    const char* appdata = std::getenv("APPDATA");
    if (appdata == nullptr || *appdata == '\0') {
      show(ui, "Error: Could not find APPDATA environment variable.");
      return {};
    }
    const fs::path root = fs::path(appdata) / "Autodesk" / "CAM360" / "libraries" / "Local";
    std::error_code error;
    if (!fs::exists(root, error)) {
      show(ui, "Error: Library path does not exist:\n" + root.string());
      return {};
    }
    return find_library_files(root);
  } catch (...) {
    try {
      show(ui, "Failed to search for tool libraries:\n" +
                   failure_text(std::current_exception(), "_get_local_tool_libraries"));
    } catch (...) {
      // The table is empty either way; the dialog says so in its own message.
    }
    return {};
  }
}

LibraryPtr _helper_open_tool_library(const std::string& selected_display_name, const UiPtr& ui) {
  const auto entry = _tool_lib_paths.find(selected_display_name);
  if (entry == _tool_lib_paths.end() || entry->second.empty()) {
    show(ui, "Error: Could not find path for selected library: " + selected_display_name);
    return nullptr;
  }
  const std::string& relative_path_url = entry->second;

  auto camMgr = host::cam::CAMManager::get();
  if (!camMgr) {
    throw std::runtime_error("CAMManager.get returned nothing");
  }
  auto libMgr = camMgr->libraryManager();
  if (!libMgr) {
    throw std::runtime_error("CAMManager.libraryManager returned nothing");
  }
  auto libraries = libMgr->toolLibraries();
  if (!libraries) {
    throw std::runtime_error("CAMLibraryManager.toolLibraries returned nothing");
  }

  // The path goes into the URL as it is: the host resolves it below its local library root.
  const std::string url_string = LIBRARY_URL_PREFIX + relative_path_url;
  auto url_obj = host::core::URL::create(url_string);
  auto mainLib = url_obj ? libraries->toolLibraryAtURL(url_obj) : nullptr;
  if (!mainLib) {
    show(ui, "Error: Failed to load Tool Library:\n" + url_string);
    return nullptr;
  }
  return mainLib;
}

}  // namespace vantor
