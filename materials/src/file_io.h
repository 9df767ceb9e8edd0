#pragma once

// The few file operations the user file needs, on POSIX calls so that every failure carries
// the operating system's error code (std::system_error), which decides the save message.

#include <string>
#include <string_view>

namespace materials::detail {

// The whole content of the regular file at `path`, byte for byte. Anything else there (a
// FIFO, a device, a socket) is refused before it is opened, so reading never waits for a
// writer or touches a device; a directory fails with EISDIR.
std::string read_whole_file(const std::string& path);

// The file a save replaces: `path` itself, or where the symbolic link at `path` leads, so that
// a user who keeps the file elsewhere and links to it keeps that arrangement. Throws when
// that is neither a regular file nor nothing: a save never replaces a device, a FIFO or
// anything else a link may point to.
std::string save_target(const std::string& path);

// Throws (EACCES, EPERM ...) when the existing file `target` may not be written by this
// process, as a direct write would: a save does not replace a file the user made read-only,
// although its folder would let it.
void check_writable(const std::string& target);

// Replaces the content of `target` by `content` so that the file always holds either the old
// or the new content: the new content is written and flushed to `target` + ".new", then renamed
// over it. The old file's permissions are kept. The caller holds the file's lock
// (UserFileLock), so the fixed name is the caller's own; one left by a killed save is
// replaced.
void replace_file_atomically(const std::string& target, std::string_view content);

// Keeps the file at `path` under the new name `path` + ".unreadable-<UTC time>" (with "-2",
// "-3" ... added when that name is taken) and returns that name. An existing file is never
// overwritten. The original stays where it is.
std::string keep_file_aside(const std::string& path);

// An exclusive lock, across processes, on the user file `target` while one save reads,
// compares and replaces it: flock() on `target` + ".lock", a file removed again when the lock
// is released (so none is left behind by a save that ends normally). Waits a few seconds at
// most for another holder, then throws. Where the file system has no locks, saves go on
// unlocked, as they would without this.
class UserFileLock {
 public:
  explicit UserFileLock(const std::string& target);
  UserFileLock(const UserFileLock&) = delete;
  UserFileLock& operator=(const UserFileLock&) = delete;
  ~UserFileLock();

 private:
  std::string lock_path_;
  int fd_ = -1;
};

}  // namespace materials::detail
