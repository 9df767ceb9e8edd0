#include "user_file_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "console.h"

namespace materials {
namespace detail {
namespace {

std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// HOME first, as the shell would; then the password database. When neither knows, the
// current directory is the last place left where a file can be kept.
std::string home_directory() {
  if (std::string home = environment_value("HOME"); !home.empty()) {
    return home;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

std::string joined(const std::string& folder, std::string_view name) {
  return (std::filesystem::path(folder) / name).string();
}

struct LocationState {
  std::mutex mutex;
  bool located = false;
  UserFileLocation location;
};

LocationState& state() {
  static LocationState instance;
  return instance;
}

}  // namespace

UserFileLocation locate_user_file() {
  UserFileLocation location;
  try {
    location.app_data_dir = environment_value("APPDATA");
    if (location.app_data_dir.empty()) {
      write_console_line("Warning (materials): APPDATA env not found. Falling back to HOME_DIR.");
      location.app_data_dir = home_directory();
    }
    location.ostrel_data_folder = joined(location.app_data_dir, APP_NAME);
    // Whatever already stands there (even a file) is left alone; a file there makes every
    // later save fail, which is reported then.
    if (!std::filesystem::exists(location.ostrel_data_folder)) {
      std::filesystem::create_directories(location.ostrel_data_folder);
    }
    location.user_materials_path = joined(location.ostrel_data_folder, USER_MATERIALS_FILE_NAME);
  } catch (const std::exception& failure) {
    write_console_line(std::string("CRITICAL (materials): Failed to create APPDATA path: ") +
                       failure.what() + ". Falling back to HOME_DIR.");
    location.home_dir = home_directory();
    location.user_materials_path = joined(location.home_dir, USER_MATERIALS_FILE_NAME);
  }
  return location;
}

const UserFileLocation& user_file_location() {
  LocationState& current = state();
  const std::lock_guard lock(current.mutex);
  if (!current.located) {
    current.location = locate_user_file();
    current.located = true;
  }
  return current.location;
}

void relocate_for_tests(ConsoleSink sink) {
  set_console_sink(std::move(sink));
  LocationState& current = state();
  const std::lock_guard lock(current.mutex);
  current.location = locate_user_file();
  current.located = true;
}

}  // namespace detail

const std::string& APP_DATA_DIR() {
  return detail::user_file_location().app_data_dir;
}
const std::string& OSTREL_DATA_FOLDER() {
  return detail::user_file_location().ostrel_data_folder;
}
const std::string& HOME_DIR() {
  return detail::user_file_location().home_dir;
}
const std::string& USER_MATERIALS_PATH() {
  return detail::user_file_location().user_materials_path;
}

}  // namespace materials
