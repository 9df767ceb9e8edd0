#pragma once

// Runs the parts of a batch, each in processes of its own, a given number at a time: a part's
// steps run one after the other while its time limit lasts; a part that runs past it is
// killed with everything it started. Ctrl-C stops starting parts and ends the running ones.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantor::cli {

// One program run: its arguments (after the program) and where its output goes.
struct ChildStep {
  std::vector<std::string> arguments;
  std::filesystem::path stdout_file;
  std::filesystem::path stderr_file;
  // Later steps run only when this one exited with one of these codes.
  std::vector<int> go_on_after{0};
};

struct BatchJob {
  std::vector<ChildStep> steps;
};

enum class JobEnd {
  // Every step that was to run exited on its own (see the exit codes).
  FINISHED,
  TIMED_OUT,
  // A step was ended by a signal it was not sent by the batch.
  CRASHED,
  CANCELLED,
};

struct JobOutcome {
  JobEnd end = JobEnd::FINISHED;
  // One per step that exited on its own, in order.
  std::vector<int> exit_codes;
  // For a crash: the signal's name, e.g. "SIGSEGV".
  std::string signal_name;
  std::chrono::duration<double> elapsed{};
};

// Runs a step in the forked child with its argument vector (the program first), as the program
// would after starting; it must end the process.
using RunInChild = std::function<void(std::vector<char*>& argv)>;

struct BatchRunOptions {
  std::filesystem::path program;
  std::size_t parallel = 1;
  std::chrono::milliseconds time_limit{};
  // When set, each step runs in the forked child through this instead of starting `program`
  // again: the child has everything the batch loaded already (libraries linked and relocated),
  // which is most of what a start of a large program costs.
  RunInChild run_in_child = nullptr;
};

// Called on the calling thread, as jobs start and end.
using JobStarted = std::function<void(std::size_t job)>;
using JobEnded = std::function<void(std::size_t job, const JobOutcome& outcome)>;

// Runs `jobs` in order, `parallel` at a time. Returns false when Ctrl-C ended the run: jobs
// that were running are reported CANCELLED, jobs not yet started are not reported.
bool run_batch_jobs(const std::vector<BatchJob>& jobs, const BatchRunOptions& options,
                    const JobStarted& started, const JobEnded& ended);

}  // namespace vantor::cli
