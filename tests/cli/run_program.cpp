#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vantor::testing {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path unique_temp_path(const std::string& prefix) {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         (prefix + std::to_string(random()) + std::to_string(random()));
}

namespace {

std::filesystem::path fresh_capture_file(const char* stream) {
  std::filesystem::path file = unique_temp_path("vantor_cli_test_");
  file += std::string(".") + stream;
  return file;
}

[[noreturn]] void exec_child(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const EnvironmentChanges& environment, const RunConditions& conditions,
                             const std::filesystem::path& out, const std::filesystem::path& err) {
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (outFd < 0 || errFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 ||
      ::dup2(errFd, STDERR_FILENO) < 0) {
    std::_Exit(127);
  }
  if (conditions.file_size_limit) {
    const rlimit limit{*conditions.file_size_limit, *conditions.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      std::_Exit(127);
    }
  }
  for (const auto& [name, value] : environment) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::vector<char*> argv;
  std::string programText = program.string();
  argv.push_back(programText.data());
  std::vector<std::string> copies = arguments;
  for (auto& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  ::execv(programText.c_str(), argv.data());
  std::_Exit(127);
}

}  // namespace

ProgramRun run_program(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const EnvironmentChanges& environment) {
  return run_program(program, arguments, environment, RunConditions{});
}

ProgramRun run_program(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const EnvironmentChanges& environment, const RunConditions& conditions) {
  const auto out = fresh_capture_file("out");
  const auto err = fresh_capture_file("err");
  const pid_t child = ::fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    exec_child(program, arguments, environment, conditions, out, err);
  }
  int status = 0;
  if (conditions.signal_when_stderr_has) {
    // Polls the child's stderr until the text shows, then signals it once.
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (read_file(err).find(*conditions.signal_when_stderr_has) != std::string::npos) {
        ::kill(child, conditions.signal);
        ::waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } else {
    ::waitpid(child, &status, 0);
  }

  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(out);
  run.err = read_file(err);
  std::error_code ignored;
  std::filesystem::remove(out, ignored);
  std::filesystem::remove(err, ignored);
  return run;
}

}  // namespace vantor::testing
