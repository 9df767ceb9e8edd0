#pragma once

// Runs a program as a shell would and captures what it printed.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::testing {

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

}  // namespace vantor::testing
