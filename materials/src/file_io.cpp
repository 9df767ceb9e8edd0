#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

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

// A symbolic link is replaced at its target, so that a user who keeps the file elsewhere and
// links to it keeps that arrangement.
std::string resolve_link(const std::string& path) {
  struct stat link_status {};
  if (::lstat(path.c_str(), &link_status) != 0 || !S_ISLNK(link_status.st_mode)) {
    return path;
  }
  std::error_code error;
  const auto target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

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
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    throw_errno(errno, "cannot open '" + path + "'");
  }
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

void replace_file_atomically(const std::string& path, std::string_view content) {
  const std::string target = resolve_link(path);
  const std::string what = "cannot write '" + path + "'";

  int new_fd = -1;
  const std::string temporary = create_unique(
      [&](int attempt) {
        return target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      },
      [&](const std::string& name) {
        new_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return new_fd < 0 ? -1 : 0;
      },
      what);
  FileDescriptor fd(new_fd);

  try {
    struct stat old_status {};
    if (::stat(target.c_str(), &old_status) == 0 && S_ISREG(old_status.st_mode)) {
      // Best effort: the new content matters more than the old mode bits.
      (void)::fchmod(fd.get(), old_status.st_mode & 07777);
    }
    write_all(fd.get(), content, path);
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

std::string keep_file_aside(const std::string& path) {
  const std::string target = resolve_link(path);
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
