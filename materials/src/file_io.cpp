#include "file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace materials::detail {
namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// Closes the descriptor on every path out of a scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now, reporting the failure (a delayed write error can surface here).
  int close_now() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void write_all(int fd, std::string_view content, const std::string& path) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw_errno(errno, "cannot write '" + path + "'");
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

// What stands at a name, for messages about what a save or a read will not touch.
const char* kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISLNK(mode)) {
    return "a symbolic link";
  }
  return "not a regular file";
}

[[noreturn]] void throw_not_regular(const std::string& what, mode_t mode) {
  throw std::runtime_error(what + ": it is " + kind_of_file(mode) + ", not a regular file");
}

// How long a save waits for another one to release the user file's lock. A save holds it
// for milliseconds; only a stopped or hung program holds it longer.
constexpr std::chrono::seconds kLockPatience{10};
constexpr std::chrono::milliseconds kLockPoll{5};

std::string utc_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Makes a new file that did not exist before (O_EXCL) from `base` + a free suffix.
template <typename NameFor, typename Create>
std::string create_unique(const NameFor& name_for, const Create& create, const std::string& what) {
  constexpr int kAttempts = 1000;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = name_for(attempt);
    if (create(name) == 0) {
      return name;
    }
    if (errno != EEXIST) {
      throw_errno(errno, what);
    }
  }
  throw_errno(EEXIST, what);
}

// Copies `source` to the new file `name`; -1 with errno set when `name` exists or on failure.
int copy_to_new_file(const std::string& source, const std::string& name) {
  const std::string content = read_whole_file(source);
  FileDescriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    return -1;
  }
  try {
    write_all(fd.get(), content, name);
  } catch (const std::system_error& failure) {
    ::unlink(name.c_str());
    errno = failure.code().value();
    return -1;
  }
  if (::fsync(fd.get()) != 0 || fd.close_now() != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    errno = error;
    return -1;
  }
  return 0;
}

}  // namespace

std::string read_whole_file(const std::string& path) {
  const std::string open_failure = "cannot open '" + path + "'";
  const std::string read_failure = "cannot read '" + path + "'";
  const auto check_kind = [&](const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
      throw_errno(EISDIR, read_failure);
    }
    if (!S_ISREG(status.st_mode)) {
      throw_not_regular(read_failure, status.st_mode);
    }
  };
  // Checked before opening: opening a FIFO waits for a writer, opening a device may act.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    throw_errno(errno, open_failure);
  }
  check_kind(status);
  // Non-blocking, and checked again once open: the name may have changed hands in between.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    throw_errno(errno, open_failure);
  }
  if (::fstat(fd.get(), &status) != 0) {
    throw_errno(errno, read_failure);
  }
  check_kind(status);
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw_errno(errno, "cannot read '" + path + "'");
    }
    if (got == 0) {
      return content;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string save_target(const std::string& path) {
  const std::string what = "cannot write '" + path + "'";
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      return path;
    }
    throw_errno(errno, what);
  }
  if (S_ISLNK(status.st_mode)) {
    std::error_code error;
    const std::string target = std::filesystem::weakly_canonical(path, error).string();
    if (error) {
      throw std::system_error(error, what);
    }
    if (::stat(target.c_str(), &status) != 0) {
      if (errno == ENOENT) {
        return target;  // a link to a file not made yet: the save makes it there
      }
      throw_errno(errno, what);
    }
    if (!S_ISREG(status.st_mode)) {
      throw std::runtime_error(what + ": it is a symbolic link to " + kind_of_file(status.st_mode) +
                               " ('" + target + "'), not to a regular file");
    }
    return target;
  }
  if (S_ISDIR(status.st_mode)) {
    throw_errno(EISDIR, what);
  }
  if (!S_ISREG(status.st_mode)) {
    throw_not_regular(what, status.st_mode);
  }
  return path;
}

void check_writable(const std::string& target) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    throw_errno(errno, "cannot write '" + target + "'");
  }
}

void replace_file_atomically(const std::string& target, std::string_view content) {
  const std::string what = "cannot write '" + target + "'";
  const std::string temporary = target + ".new";

  // A file left there by a killed save goes first: it may be read-only by now, or a link.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    throw_errno(errno, what);
  }
  FileDescriptor fd(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (fd.get() < 0) {
    throw_errno(errno, what);
  }

  try {
    struct stat old_status {};
    if (::stat(target.c_str(), &old_status) == 0 && S_ISREG(old_status.st_mode)) {
      // Best effort: the new content matters more than the old mode bits.
      (void)::fchmod(fd.get(), old_status.st_mode & 07777);
    }
    write_all(fd.get(), content, target);
    if (::fsync(fd.get()) != 0 || fd.close_now() != 0) {
      throw_errno(errno, what);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      throw_errno(errno, what);
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

UserFileLock::UserFileLock(const std::string& target) : lock_path_(target + ".lock") {
  const std::string what = "cannot write '" + target + "'";
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    FileDescriptor fd(::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
      throw_errno(errno, what);
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK || error == EINTR) {
        if (std::chrono::steady_clock::now() > deadline) {
          throw std::runtime_error(what + ": another program has been saving it for " +
                                   std::to_string(kLockPatience.count()) + " s (its lock is '" +
                                   lock_path_ + "')");
        }
        std::this_thread::sleep_for(kLockPoll);
        continue;
      }
      if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
        ::unlink(lock_path_.c_str());  // no locks here: save unlocked, as without this
        return;
      }
      throw_errno(error, what);
    }
    // The previous holder removes the file before it lets go; a lock on a removed file is no
    // lock at all, so it counts only if the name still leads to the file that was locked.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd.get(), &held) == 0 && ::stat(lock_path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      fd_ = fd.release();
      return;
    }
  }
}

UserFileLock::~UserFileLock() {
  if (fd_ >= 0) {
    ::unlink(lock_path_.c_str());
    ::close(fd_);
  }
}

std::string keep_file_aside(const std::string& path) {
  const std::string& target = path;
  const std::string base = target + ".unreadable-" + utc_timestamp();
  return create_unique(
      [&](int attempt) { return attempt == 0 ? base : base + "-" + std::to_string(attempt + 1); },
      [&](const std::string& name) {
        // A hard link keeps the old content without reading it, and link() fails rather than
        // replace an existing name. Where links are not possible, a copy does the same job.
        if (::link(target.c_str(), name.c_str()) == 0) {
          return 0;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
          return -1;
        }
        return copy_to_new_file(target, name);
      },
      "cannot keep the unreadable '" + path + "' under a new name");
}

}  // namespace materials::detail
