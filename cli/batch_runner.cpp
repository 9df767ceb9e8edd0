#include "batch_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "host/occt/process_threads.h"

namespace vantor::cli {

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t interrupted = 0;

void on_interrupt(int /*signal*/) {
  interrupted = 1;
}

// Ctrl-C sets `interrupted` while this lives.
class InterruptFlag {
 public:
  InterruptFlag() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_int_);
    sigaction(SIGTERM, &action, &previous_term_);
  }
  ~InterruptFlag() {
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGTERM, &previous_term_, nullptr);
  }
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

 private:
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
};

// How long ended parts get to go after SIGTERM before SIGKILL.
constexpr std::chrono::seconds TERMINATION_GRACE{3};
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

// Whether this process runs no thread besides the calling one: only then may a forked child go
// on with more than async-signal-safe calls (no lock can be held by a thread that is gone).
bool single_threaded() {
  return host::occt::processThreadCount() == 1;
}

// Starts `program` with the step's arguments in a process group of its own (so that the
// batch can end it with all it started, and Ctrl-C on the terminal reaches only the batch).
// Returns the child's pid, or -1.
pid_t spawn(const std::filesystem::path& program, const ChildStep& step,
            const RunInChild& run_in_child) {
  // Everything the child needs, made before fork: after it only async-signal-safe calls.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), step.arguments.begin(), step.arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const std::string out = step.stdout_file.string();
  const std::string err = step.stderr_file.string();

  const bool in_place = run_in_child && single_threaded();
  if (in_place) {
    // A child that runs in place would otherwise write out what the batch has not written yet.
    std::fflush(nullptr);
    std::cout.flush();
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (null_in < 0 || out_fd < 0 || err_fd < 0 || dup2(null_in, STDIN_FILENO) < 0 ||
        dup2(out_fd, STDOUT_FILENO) < 0 || dup2(err_fd, STDERR_FILENO) < 0) {
      _exit(127);
    }
    if (in_place) {
      run_in_child(argv);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid > 0) {
    setpgid(pid, pid);  // also here: the parent may signal the group before the child ran
  }
  return pid;
}

struct Running {
  std::size_t job = 0;
  std::size_t step = 0;
  pid_t pid = -1;
  Clock::time_point started;
  Clock::time_point deadline;
  JobOutcome outcome;
  // Set once the batch has signalled the part's group, and when it sends SIGKILL.
  std::optional<JobEnd> ending;
  std::optional<Clock::time_point> kill_at;
};

std::string signal_name(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation != nullptr ? std::string("SIG") + abbreviation
                                 : "signal " + std::to_string(signal);
}

void end_part(Running& part, JobEnd why, Clock::time_point now) {
  if (part.ending) {
    return;
  }
  part.ending = why;
  part.kill_at = now + TERMINATION_GRACE;
  kill(-part.pid, why == JobEnd::TIMED_OUT ? SIGKILL : SIGTERM);
}

}  // namespace

bool run_batch_jobs(const std::vector<BatchJob>& jobs, const BatchRunOptions& options,
                    const JobStarted& started, const JobEnded& ended) {
  const InterruptFlag ctrl_c;
  const std::size_t parallel = std::max<std::size_t>(options.parallel, 1);
  std::vector<Running> running;
  std::size_t next = 0;

  // Starts the part's step `step`; false (with the outcome noted) when it cannot.
  const auto start_step = [&](Running& part) {
    const auto& step = jobs[part.job].steps[part.step];
    part.pid = spawn(options.program, step, options.run_in_child);
    return part.pid > 0;
  };

  while ((interrupted == 0 && next < jobs.size()) || !running.empty()) {
    const auto now = Clock::now();
    if (interrupted != 0) {
      for (auto& part : running) {
        end_part(part, JobEnd::CANCELLED, now);
      }
    }
    while (interrupted == 0 && running.size() < parallel && next < jobs.size()) {
      Running part;
      part.job = next++;
      part.started = now;
      part.deadline = now + options.time_limit;
      started(part.job);
      if (jobs[part.job].steps.empty()) {
        ended(part.job, part.outcome);
        continue;
      }
      if (!start_step(part)) {
        part.outcome.end = JobEnd::CRASHED;
        part.outcome.signal_name = std::string("cannot start: ") + std::strerror(errno);
        ended(part.job, part.outcome);
        continue;
      }
      running.push_back(std::move(part));
    }

    for (auto it = running.begin(); it != running.end();) {
      Running& part = *it;
      int status = 0;
      const pid_t done = waitpid(part.pid, &status, WNOHANG);
      const auto at = Clock::now();
      if (done == 0) {
        if (at >= part.deadline) {
          end_part(part, JobEnd::TIMED_OUT, at);
        }
        if (part.kill_at && at >= *part.kill_at) {
          kill(-part.pid, SIGKILL);
          part.kill_at.reset();
        }
        ++it;
        continue;
      }
      // The step ended; whatever it left running in its group goes with it.
      kill(-part.pid, SIGKILL);
      bool more = false;
      if (part.ending) {
        part.outcome.end = *part.ending;
      } else if (done < 0 || WIFSIGNALED(status)) {
        part.outcome.end = JobEnd::CRASHED;
        part.outcome.signal_name =
            done < 0 ? "lost track of the process" : signal_name(WTERMSIG(status));
      } else {
        const int code = WEXITSTATUS(status);
        part.outcome.exit_codes.push_back(code);
        const auto& go_on = jobs[part.job].steps[part.step].go_on_after;
        more = part.step + 1 < jobs[part.job].steps.size() &&
               std::find(go_on.begin(), go_on.end(), code) != go_on.end();
      }
      if (more) {
        ++part.step;
        if (start_step(part)) {
          ++it;
          continue;
        }
        part.outcome.end = JobEnd::CRASHED;
        part.outcome.signal_name = std::string("cannot start: ") + std::strerror(errno);
      }
      part.outcome.elapsed = at - part.started;
      ended(part.job, part.outcome);
      it = running.erase(it);
    }
    if (!running.empty()) {
      std::this_thread::sleep_for(POLL_INTERVAL);
    }
  }
  return interrupted == 0;
}

}  // namespace vantor::cli
