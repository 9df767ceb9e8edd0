#include "user_file.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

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

// What one read found in the user file: nothing there, or bytes known by their length and
// hash, and whether they made a user table.
struct FileFingerprint {
  bool present = false;
  std::size_t size = 0;
  std::size_t hash = 0;
  bool readable = false;

  static FileFingerprint of(const std::string& bytes, bool readable) {
    return {true, bytes.size(), std::hash<std::string>{}(bytes), readable};
  }
  bool same_content(const FileFingerprint& other) const {
    return present == other.present && size == other.size && hash == other.hash;
  }
};

// The file as this thread last read it for a table that it may save again, and under which
// path. Per thread: the add-in reads and saves on the host's user-interface thread, and a
// second thread's read must not stand in for this one's.
struct LastRead {
  std::string path;
  FileFingerprint file;
};
thread_local std::optional<LastRead> last_read;

void remember_read(const std::string& path, const FileFingerprint& file) {
  last_read = LastRead{path, file};
}

// The file as it is now, or nothing when it cannot be read (the save then reports why).
std::optional<FileFingerprint> current_fingerprint(const std::string& target) {
  if (!exists(target)) {
    return FileFingerprint{};
  }
  try {
    const std::string bytes = read_whole_file(target);
    const bool readable = parse_user_file_content(bytes).problem == ContentProblem::none;
    return FileFingerprint::of(bytes, readable);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Two saves that each read the file and then write it back would lose the change of the one
// that writes first. Under the file's lock, the file must still be what this thread read.
void check_unchanged_since_read(const std::string& path,
                                const std::optional<FileFingerprint>& now) {
  if (!last_read || last_read->path != path || !now || last_read->file.same_content(*now)) {
    return;
  }
  throw std::runtime_error(
      "User_Materials.json was changed by another program after it was read here; nothing was "
      "saved, so that the other change is not lost. Please try again.");
}

// Before a save replaces a file that the reader could not make sense of, the file is kept
// under a new name: it is the user's data, perhaps repairable by hand. A file the reader
// accepts is left alone.
void keep_unreadable_file(const std::string& target, const std::optional<FileFingerprint>& now) {
  if (now && (!now->present || now->readable)) {
    return;
  }
  if (!exists(target)) {
    return;
  }
  keep_file_aside(target);
}

}  // namespace

SaveResult save_failure(const std::error_code& code, const std::string& description) {
  if (is_permission_failure(code)) {
    return {false,
            "Permission denied writing to:\n" + USER_MATERIALS_PATH() + "\nError: " + description};
  }
  return {false, "Could not write User_Materials.json.\nError: " + description};
}

Table read_user_table(bool remember) {
  const std::string& path = USER_MATERIALS_PATH();
  if (remember) {
    last_read.reset();
  }
  if (!exists(path)) {
    if (remember) {
      remember_read(path, FileFingerprint{});
    }
    return Table::object();
  }
  try {
    const std::string bytes = read_whole_file(path);
    ParsedContent content = parse_user_file_content(bytes);
    if (remember) {
      remember_read(path, FileFingerprint::of(bytes, content.problem == ContentProblem::none));
    }
    switch (content.problem) {
      case ContentProblem::none:
        return std::move(content.table);
      case ContentProblem::not_an_object:
        write_console_line(
            "Warning (materials): User_Materials.json does not contain a valid dictionary. "
            "Returning empty.");
        break;
      case ContentProblem::not_json:
        write_console_line(
            "Warning (materials): User_Materials.json is corrupted. Returning empty.");
        break;
      case ContentProblem::not_utf8:
        write_console_line("Error reading User_Materials.json: " + content.description);
        break;
    }
  } catch (const std::exception& failure) {
    write_console_line(std::string("Error reading User_Materials.json: ") + failure.what());
  }
  return Table::object();
}

}  // namespace detail

Table load_user_material_db() {
  return detail::read_user_table(true);
}

SaveResult save_user_material_db(const Table& user_data_dict) {
  if (!user_data_dict.is_object()) {
    return {false, "Data to save must be a dictionary."};
  }
  try {
    // The text is complete before the file is touched, so a table that cannot be written
    // leaves the old file as it was.
    const std::string text = detail::write_json_text(user_data_dict);
    const std::string& path = USER_MATERIALS_PATH();
    const std::string target = detail::save_target(path);
    const detail::UserFileLock lock(target);
    const auto now = detail::current_fingerprint(target);
    detail::check_unchanged_since_read(path, now);
    detail::check_writable(target);
    detail::keep_unreadable_file(target, now);
    detail::replace_file_atomically(target, text);
    // This thread's next save builds on what it has just written.
    detail::remember_read(path, detail::FileFingerprint::of(text, true));
    return {true, "Materials saved successfully."};
  } catch (const std::system_error& failure) {
    return detail::save_failure(failure.code(), failure.what());
  } catch (const std::exception& failure) {
    return detail::save_failure({}, failure.what());
  }
}

}  // namespace materials
