#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <optional>
#include <system_error>

#include "output_paths.h"

namespace vantor::cli {

namespace fs = std::filesystem;

namespace {

// Signals that end the program, held off while a file is written so that the program never
// ends between the new file's creation and its rename or removal: a signal that comes meanwhile
// is remembered and raised again, with its former handling, once the file is complete or gone.
// (Handlers, not a signal mask: a mask holds for one thread, and the host runs others.)
constexpr std::array<int, 4> HELD_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t held_signal = 0;

void remember_signal(int signal) {
  held_signal = signal;
}

class HeldSignals {
 public:
  HeldSignals() {
    struct sigaction remember {};
    remember.sa_handler = remember_signal;
    sigemptyset(&remember.sa_mask);
    remember.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HELD_SIGNALS.size(); ++i) {
      sigaction(HELD_SIGNALS[i], &remember, &previous_[i]);
    }
  }
  ~HeldSignals() {
    for (std::size_t i = 0; i < HELD_SIGNALS.size(); ++i) {
      sigaction(HELD_SIGNALS[i], &previous_[i], nullptr);
    }
    if (const int signal = held_signal; signal != 0) {
      held_signal = 0;
      std::raise(signal);
    }
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  std::array<struct sigaction, HELD_SIGNALS.size()> previous_{};
};

// A file descriptor that is closed when it goes, unless it was closed already.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }
  // The result of close(2): a delayed write error shows here on some file systems.
  int close_now() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::atomic<unsigned> temporary_count{0};

// A new file beside `target`, named after it, that no other file had: ".part.nc.vantor-PID-N".
std::optional<fs::path> create_temporary(const fs::path& target, int& fd) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        target.parent_path() /
        ("." + target.filename().string() + ".vantor-" + std::to_string(::getpid()) + "-" +
         std::to_string(temporary_count.fetch_add(1)));
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      return candidate;
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  errno = EEXIST;
  return std::nullopt;
}

bool write_all(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
    if (result < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    written += static_cast<std::size_t>(result);
  }
  return true;
}

// Replaces `target` with a file holding `text`. The empty text when done, else the system's
// reason; the temporary file is gone either way.
std::string replace_file(const fs::path& target, const std::string& text) {
  const HeldSignals held;
  int fd = -1;
  const auto temporary = create_temporary(target, fd);
  if (!temporary) {
    return std::system_category().message(errno);
  }
  OpenFile file(fd);
  struct stat old_status {};
  if (::stat(target.c_str(), &old_status) == 0 && S_ISREG(old_status.st_mode)) {
    // The new file keeps the old one's permissions; best effort, the content matters more.
    (void)::fchmod(file.get(), old_status.st_mode & 07777);
  }
  const bool complete = write_all(file.get(), text) && ::fsync(file.get()) == 0 &&
                        file.close_now() == 0 && ::rename(temporary->c_str(), target.c_str()) == 0;
  if (!complete) {
    const int reason = errno;
    ::unlink(temporary->c_str());
    return std::system_category().message(reason);
  }
  // The rename itself reaches the disk with the folder; a folder that cannot be synced
  // (some network file systems) still holds the complete file.
  const OpenFile folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) {
    (void)::fsync(folder.get());
  }
  return "";
}

}  // namespace

bool write_whole_file(const fs::path& file, const std::string& text) {
  if (file.empty()) {
    std::cerr << "vantor: cannot write a file with an empty name\n";
    return false;
  }
  const std::string failure = replace_file(output_destination(file), text);
  if (!failure.empty()) {
    std::cerr << "vantor: cannot write '" << file.string() << "': " << failure << '\n';
    return false;
  }
  return true;
}

bool write_output_file(const fs::path& file, const std::string& text, const std::string& what,
                       std::ostream& report) {
  if (!write_whole_file(file, text)) {
    return false;
  }
  report << what << " written to " << file.string() << '\n';
  return true;
}

}  // namespace vantor::cli
