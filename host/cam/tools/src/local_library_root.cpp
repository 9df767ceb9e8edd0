#include "host/cam/local_library_root.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace host::cam::tools {

namespace {

// Whether every component of the relative path is a real name ("a/b.json", not "a//b.json",
// "/a", "./a" or "a/../b").
bool plainRelativePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const std::string_view component = path.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") {
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  auto fileParts = file.begin();
  for (const auto& part : folder) {
    if (fileParts == file.end() || *fileParts != part) {
      return false;
    }
    ++fileParts;
  }
  return fileParts != file.end();
}

}  // namespace

std::optional<std::filesystem::path> localLibraryRoot() {
  const char* appdata = std::getenv("APPDATA");
  if (appdata == nullptr || *appdata == '\0') {
    return std::nullopt;
  }
  return std::filesystem::path(appdata) / "Autodesk" / "CAM360" / "libraries" / "Local";
}

std::optional<std::filesystem::path> resolveLocalLibraryUrl(std::string_view url,
                                                            const std::filesystem::path& root) {
  if (url.substr(0, kLocalLibraryUrlPrefix.size()) != kLocalLibraryUrlPrefix) {
    return std::nullopt;
  }
  const std::string_view relative = url.substr(kLocalLibraryUrlPrefix.size());
  if (!plainRelativePath(relative)) {
    return std::nullopt;
  }
  std::error_code error;
  const auto realRoot = std::filesystem::canonical(root, error);
  if (error) {
    return std::nullopt;
  }
  const auto realFile = std::filesystem::canonical(root / std::filesystem::path(relative), error);
  if (error || !isInside(realFile, realRoot)) {
    return std::nullopt;
  }
  return realFile;
}

}  // namespace host::cam::tools
