#include "isolated_translation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <OSD.hxx>

namespace host::occt {

TranslationFailed::~TranslationFailed() = default;
TranslationThrew::~TranslationThrew() = default;

namespace {

// The first byte of what the child writes says whether the rest is the result or an error text.
constexpr char RESULT = 'R';
constexpr char ERROR = 'E';

class Pipe {
 public:
  Pipe() {
    if (::pipe2(ends_, O_CLOEXEC) != 0) {
      throw TranslationFailed(std::string("no pipe to a translation process: ") +
                              std::strerror(errno));
    }
  }
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int readEnd() const { return ends_[0]; }
  int writeEnd() const { return ends_[1]; }
  void closeEnd(int end) {
    if (ends_[end] >= 0) {
      ::close(ends_[end]);
      ends_[end] = -1;
    }
  }

 private:
  int ends_[2] = {-1, -1};
};

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

[[noreturn]] void runChild(int parent, int out, const std::function<std::string()>& translate) {
  // The child must not outlive an importer that is killed while it waits.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) {
    ::_exit(1);
  }
  OSD::SetSignal(/*theFloatingSignal=*/Standard_False);
  std::string message(1, RESULT);
  try {
    message += translate();
  } catch (const std::exception& error) {
    message.assign(1, ERROR).append(error.what());
  } catch (...) {
    message.assign(1, ERROR).append("the translation failed for an unknown reason");
  }
  // _exit: the child shares the parent's buffers and handlers (stdio, atexit, the sanitizers'
  // leak check), none of which is the child's to run.
  ::_exit(writeAll(out, message.data(), message.size()) ? 0 : 1);
}

// Reads the child's whole message, or gives up at `deadline`; false when time ran out.
bool readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& message) {
  char buffer[1 << 16];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
    if (ready < 0 && errno != EINTR) {
      throw TranslationFailed(std::string("waiting for the translation failed: ") +
                              std::strerror(errno));
    }
    if (ready <= 0) {
      continue;
    }
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      throw TranslationFailed(std::string("reading the translation failed: ") +
                              std::strerror(errno));
    }
    if (got == 0) {
      return true;
    }
    message.append(buffer, static_cast<std::size_t>(got));
  }
}

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return status;
}

std::string describeEnd(int status) {
  if (WIFSIGNALED(status)) {
    const char* name = ::strsignal(WTERMSIG(status));
    return std::string("the translation crashed (") + (name != nullptr ? name : "signal") + ")";
  }
  return "the translation ended abnormally (exit status " + std::to_string(WEXITSTATUS(status)) +
         ")";
}

std::string describeLimit(std::chrono::milliseconds limit) {
  const long long seconds = (limit.count() + 999) / 1000;
  return "it did not finish within the time limit of " + std::to_string(seconds) + " s";
}

}  // namespace

std::string runTranslationInChild(std::chrono::milliseconds timeLimit,
                                  const std::function<std::string()>& translate) {
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  Pipe pipe;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    throw TranslationFailed(std::string("no translation process could be started: ") +
                            std::strerror(errno));
  }
  if (child == 0) {
    pipe.closeEnd(0);
    runChild(parent, pipe.writeEnd(), translate);
  }
  pipe.closeEnd(1);

  std::string message;
  bool finished = false;
  try {
    finished = readUntilClosed(pipe.readEnd(), deadline, message);
  } catch (...) {
    ::kill(child, SIGKILL);
    waitFor(child);
    throw;
  }
  if (!finished) {
    ::kill(child, SIGKILL);
    waitFor(child);
    throw TranslationFailed(describeLimit(timeLimit));
  }
  const int status = waitFor(child);
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty()) {
    throw TranslationFailed(describeEnd(status));
  }
  if (message.front() == ERROR) {
    throw TranslationThrew(message.substr(1));
  }
  if (message.front() != RESULT) {
    throw TranslationFailed("the translation handed back no result");
  }
  return message.substr(1);
}

}  // namespace host::occt
