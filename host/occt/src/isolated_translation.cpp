#include "isolated_translation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include <OSD.hxx>

#include "host/occt/process_threads.h"

extern char** environ;

namespace host::occt {

TranslationFailed::~TranslationFailed() = default;
TranslationThrew::~TranslationThrew() = default;

namespace {

// What the child writes: progress records (a kind byte and an 8-byte item) as the work goes on,
// then one answer, whose first byte says whether the rest is the result or an error text.
constexpr char RESULT = 'R';
constexpr char ERROR = 'E';
constexpr char ITEM_STARTED = '+';
constexpr char ITEM_FINISHED = '-';
constexpr std::size_t RECORD_SIZE = 1 + sizeof(std::uint64_t);

// Where this process, when it is a translation child, writes its answer and progress.
std::atomic<int> answerFd{-1};

void noteItem(char kind, std::uint64_t item) {
  const int fd = answerFd.load();
  if (fd < 0) {
    return;
  }
  char record[RECORD_SIZE];
  record[0] = kind;
  std::memcpy(record + 1, &item, sizeof item);
  // One write of fewer than PIPE_BUF bytes: records of several threads never interleave.
  while (::write(fd, record, sizeof record) < 0 && errno == EINTR) {
  }
}

// What a child sends, taken apart as it arrives: its progress records, then the kind of its
// answer, then the answer's bytes, which go straight into `answer` (a model's worth of bytes is
// copied nowhere else on the way).
class ChildMessage {
 public:
  void take(const char* data, std::size_t size) {
    while (size > 0 && !kind_) {
      if (recordFill_ == 0 && *data != ITEM_STARTED && *data != ITEM_FINISHED) {
        kind_ = *data;
        ++data;
        --size;
        break;
      }
      const std::size_t part = std::min(size, RECORD_SIZE - recordFill_);
      std::memcpy(record_ + recordFill_, data, part);
      recordFill_ += part;
      data += part;
      size -= part;
      if (recordFill_ == RECORD_SIZE) {
        noteRecord();
        recordFill_ = 0;
      }
    }
    answer_.append(data, size);
  }

  // The kind of the answer (RESULT or ERROR), or 0 when none came.
  char kind() const { return kind_.value_or(0); }
  std::string& answer() { return answer_; }
  // The items started and not finished.
  std::set<std::uint64_t>& unfinished() { return unfinished_; }

 private:
  void noteRecord() {
    std::uint64_t item = 0;
    std::memcpy(&item, record_ + 1, sizeof item);
    if (record_[0] == ITEM_STARTED) {
      unfinished_.insert(item);
    } else {
      unfinished_.erase(item);
    }
  }

  char record_[RECORD_SIZE] = {};
  std::size_t recordFill_ = 0;
  std::optional<char> kind_;
  std::string answer_;
  std::set<std::uint64_t> unfinished_;
};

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

// The child must not outlive an importer that is killed while it waits.
void dieWithParent(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) {
    ::_exit(1);
  }
}

// A started child: its pid, and the read end of the pipe its answer comes through.
struct Child {
  pid_t pid;
};

Child forkChild(Pipe& pipe, const std::function<std::string()>& translate) {
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    throw TranslationFailed(std::string("no translation process could be started: ") +
                            std::strerror(errno));
  }
  if (child == 0) {
    pipe.closeEnd(0);
    dieWithParent(parent);
    answerAndExit(pipe.writeEnd(), translate);
  }
  return {child};
}

Child spawnHelper(Pipe& pipe, const std::string& helper,
                  const std::vector<std::string>& arguments) {
  std::vector<std::string> words{helper};
  words.insert(words.end(), arguments.begin(), arguments.end());
  words.push_back("--parent=" + std::to_string(::getpid()));
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe.writeEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = -1;
  const int failed = ::posix_spawn(&child, helper.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw TranslationFailed("the translator " + helper +
                            " could not be started: " + std::strerror(failed));
  }
  return {child};
}

// Reads the child's whole message, or gives up at `deadline`; false when time ran out.
bool readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline,
                     ChildMessage& message) {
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
    message.take(buffer, static_cast<std::size_t>(got));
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

// Lets go of the pipe's end `fd` so that the parent sees the answer's end now, not once this
// process is gone: giving a large translation's memory back to the system takes a while (a
// tenth of a second for a 1,000-hole plate), and the parent reads the answer meanwhile. The end
// is replaced by /dev/null in one step, so a record a worker thread still writes goes nowhere
// and the number never stands for another file.
void letGoOfAnswer(int fd) {
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere >= 0) {
    ::dup2(nowhere, fd);
    ::close(nowhere);
  }
}

// _exit: a forked child shares the parent's buffers and handlers (stdio, atexit, the sanitizers'
// leak check), none of which is the child's to run.
[[noreturn]] void writeAnswerAndExit(int fd, char kind, const std::string& answer) {
  const bool written = writeAll(fd, &kind, 1) && writeAll(fd, answer.data(), answer.size());
  letGoOfAnswer(fd);
  ::_exit(written ? 0 : 1);
}

std::string describeLimit(std::chrono::milliseconds limit) {
  const long long seconds = (limit.count() + 999) / 1000;
  return "it did not finish within the time limit of " + std::to_string(seconds) + " s";
}

}  // namespace

bool translationForks() {
  return processThreadCount() <= 1;
}

std::string translatorHelperPath() {
  std::vector<std::filesystem::path> candidates;
  if (const char* configured = std::getenv("VANTOR_STEP_TRANSLATOR")) {
    candidates.emplace_back(configured);
  }
#ifdef VANTOR_STEP_TRANSLATOR_PATH
  candidates.emplace_back(VANTOR_STEP_TRANSLATOR_PATH);
#endif
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back(self.parent_path() / "vantor_step_translator");
  }
  for (const std::filesystem::path& candidate : candidates) {
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return {};
}

bool inTranslationChild() {
  return answerFd.load() >= 0;
}

void noteItemStarted(std::uint64_t item) {
  noteItem(ITEM_STARTED, item);
}

void noteItemFinished(std::uint64_t item) {
  noteItem(ITEM_FINISHED, item);
}

void answerAndExit(int fd, const std::function<std::string()>& translate) {
  // A file that makes the translation allocate without end must cost the child, not the host:
  // when memory runs out, the kernel ends the child first.
  if (std::FILE* oom = std::fopen("/proc/self/oom_score_adj", "w")) {
    std::fputs("1000", oom);
    std::fclose(oom);
  }
  OSD::SetSignal(/*theFloatingSignal=*/Standard_False);
  answerFd = fd;
  char kind = RESULT;
  std::string answer;
  try {
    answer = translate();
  } catch (const std::exception& error) {
    kind = ERROR;
    answer = error.what();
  } catch (...) {
    kind = ERROR;
    answer = "the translation failed for an unknown reason";
  }
  writeAnswerAndExit(fd, kind, answer);
}

void failAndExit(const std::string& message) {
  writeAnswerAndExit(answerFd.load(), ERROR, message);
}

void runTranslationInChild(std::chrono::milliseconds timeLimit, const TranslationJob& job,
                           const std::function<void(std::string& result)>& takeResult) {
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  Pipe pipe;
  const std::string helper = translationForks() ? std::string() : translatorHelperPath();
  const Child child = helper.empty() ? forkChild(pipe, job.translate)
                                     : spawnHelper(pipe, helper, job.helperArguments);
  pipe.closeEnd(1);

  ChildMessage message;
  bool finished = false;
  try {
    if (job.alongside) {
      job.alongside();
    }
    finished = readUntilClosed(pipe.readEnd(), deadline, message);
  } catch (...) {
    ::kill(child.pid, SIGKILL);
    waitFor(child.pid);
    throw;
  }
  if (!finished) {
    ::kill(child.pid, SIGKILL);
    waitFor(child.pid);
    throw TranslationFailed(describeLimit(timeLimit), std::move(message.unfinished()));
  }
  // The result is taken while the child ends, and counts only if it then ends cleanly: a child
  // that crashed halfway through its answer is reported as the crash, whatever its bytes say.
  const auto endedCleanly = [](int status) {
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  if (message.kind() == RESULT) {
    try {
      takeResult(message.answer());
    } catch (...) {
      const int status = waitFor(child.pid);
      if (!endedCleanly(status)) {
        throw TranslationFailed(describeEnd(status), std::move(message.unfinished()));
      }
      throw;
    }
  }
  const int status = waitFor(child.pid);
  if (!endedCleanly(status) || message.kind() == 0) {
    throw TranslationFailed(describeEnd(status), std::move(message.unfinished()));
  }
  if (message.kind() == ERROR) {
    throw TranslationThrew(message.answer());
  }
  if (message.kind() != RESULT) {
    throw TranslationFailed("the translation handed back no result");
  }
}

std::string runTranslationInChild(std::chrono::milliseconds timeLimit, const TranslationJob& job) {
  std::string result;
  runTranslationInChild(timeLimit, job,
                        [&result](std::string& bytes) { result = std::move(bytes); });
  return result;
}

}  // namespace host::occt
