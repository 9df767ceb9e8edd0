#include "user_environment.h"

#include <cstdlib>

namespace vantor::cli {

namespace {

std::optional<std::string> non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace

std::optional<std::string> default_appdata() {
  if (auto xdg = non_empty_env("XDG_DATA_HOME")) {
    return xdg;
  }
  if (auto home = non_empty_env("HOME")) {
    return *home + "/.local/share";
  }
  return std::nullopt;
}

void ensure_appdata() {
  if (non_empty_env("APPDATA")) {
    return;
  }
  if (auto folder = default_appdata()) {
    setenv("APPDATA", folder->c_str(), 1);
  }
}

std::optional<std::filesystem::path> user_materials_file() {
  if (auto appdata = non_empty_env("APPDATA")) {
    return std::filesystem::path(*appdata) / "OstrelTools" / "User_Materials.json";
  }
  return std::nullopt;
}

}  // namespace vantor::cli
