#pragma once

// Runs a program as a shell would and captures what it printed; the files the tests read and
// the scratch folders they write in.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::testing {

// The whole content of a file, empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// A path in the temporary folder that no other test run uses: `prefix` and random digits.
std::filesystem::path unique_temp_path(const std::string& prefix);

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Environment changes for the child: a value sets the variable, nothing removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Runs `program` with `arguments` in the environment of this process changed by `environment`,
// waits for it and returns its exit code (-1 when it did not exit normally) and its output.
ProgramRun run_program(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const EnvironmentChanges& environment = {});

// What else a run meets: a file size limit (RLIMIT_FSIZE, bytes) as a full disk would, and a
// signal sent to the program once its stderr holds `signal_when_stderr_has` (a person pressing
// Ctrl-C when the progress appears).
struct RunConditions {
  std::optional<std::uint64_t> file_size_limit;
  std::optional<std::string> signal_when_stderr_has;
  int signal = 2;  // SIGINT
};

ProgramRun run_program(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const EnvironmentChanges& environment, const RunConditions& conditions);

}  // namespace vantor::testing
