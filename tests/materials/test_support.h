#pragma once

// Real files in real temporary folders, and an environment that tests change and restore.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace materials_test {

// A fresh folder below the system's temp folder, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nothing, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Marks a file or folder immutable (chattr +i) for the life of the object: the one way to
// make the operating system refuse a write to root, who ignores permission bits. `active()`
// is false where the file system or the process's capabilities do not allow it.
class ScopedImmutable {
 public:
  explicit ScopedImmutable(std::filesystem::path path);
  ScopedImmutable(const ScopedImmutable&) = delete;
  ScopedImmutable& operator=(const ScopedImmutable&) = delete;
  ~ScopedImmutable();
  bool active() const { return active_; }

 private:
  std::filesystem::path path_;
  bool active_ = false;
};

// The host's text console as a list of lines.
struct ConsoleLines {
  std::vector<std::string> lines;
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

void write_bytes(const std::filesystem::path& path, const std::string& bytes);
std::string read_bytes(const std::filesystem::path& path);

// The names of the entries of a folder, sorted.
std::vector<std::string> folder_entries(const std::filesystem::path& folder);

}  // namespace materials_test
