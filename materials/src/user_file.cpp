#include "user_file.h"

#include <cerrno>
#include <exception>
#include <filesystem>

#include "console.h"
#include "file_io.h"
#include "json_reader.h"
#include "json_writer.h"

namespace materials {
namespace detail {
namespace {

bool is_permission_failure(const std::error_code& code) {
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

bool exists(const std::string& path) {
  std::error_code error;
  // When existence cannot be told, reading goes on and reports the real failure.
  return std::filesystem::exists(path, error) || error;
}

// Before a save replaces a file that the reader could not make sense of, the file is kept
// under a new name: it is the user's data, perhaps repairable by hand. A file the reader
// accepts, or a directory in its place (the save fails anyway), is left alone.
void keep_unreadable_file(const std::string& path) {
  std::error_code error;
  if (!exists(path) || std::filesystem::is_directory(path, error)) {
    return;
  }
  try {
    if (parse_user_file_content(read_whole_file(path)).problem == ContentProblem::none) {
      return;
    }
  } catch (const std::system_error&) {
    // Not even readable: keep it all the same.
  }
  keep_file_aside(path);
}

}  // namespace

SaveResult save_failure(const std::error_code& code, const std::string& description) {
  if (is_permission_failure(code)) {
    return {false,
            "Permission denied writing to:\n" + USER_MATERIALS_PATH() + "\nError: " + description};
  }
  return {false, "Could not write User_Materials.json.\nError: " + description};
}

}  // namespace detail

Table load_user_material_db() {
  const std::string& path = USER_MATERIALS_PATH();
  if (!detail::exists(path)) {
    return Table::object();
  }
  try {
    detail::ParsedContent content = detail::parse_user_file_content(detail::read_whole_file(path));
    switch (content.problem) {
      case detail::ContentProblem::none:
        return std::move(content.table);
      case detail::ContentProblem::not_an_object:
        detail::write_console_line(
            "Warning (materials): User_Materials.json does not contain a valid dictionary. "
            "Returning empty.");
        break;
      case detail::ContentProblem::not_json:
        detail::write_console_line(
            "Warning (materials): User_Materials.json is corrupted. Returning empty.");
        break;
      case detail::ContentProblem::not_utf8:
        detail::write_console_line("Error reading User_Materials.json: " + content.description);
        break;
    }
  } catch (const std::exception& failure) {
    detail::write_console_line(std::string("Error reading User_Materials.json: ") + failure.what());
  }
  return Table::object();
}

SaveResult save_user_material_db(const Table& user_data_dict) {
  if (!user_data_dict.is_object()) {
    return {false, "Data to save must be a dictionary."};
  }
  const std::string& path = USER_MATERIALS_PATH();
  try {
    // The text is complete before the file is touched, so a table that cannot be written
    // leaves the old file as it was.
    const std::string text = detail::write_json_text(user_data_dict);
    detail::keep_unreadable_file(path);
    detail::replace_file_atomically(path, text);
    return {true, "Materials saved successfully."};
  } catch (const std::system_error& failure) {
    return detail::save_failure(failure.code(), failure.what());
  } catch (const std::exception& failure) {
    return detail::save_failure({}, failure.what());
  }
}

}  // namespace materials
