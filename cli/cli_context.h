#pragma once

// What every subcommand of `vantor` shares: where the add-in folder is and what the program
// returns once the chosen subcommand has run.

#include <filesystem>

namespace vantor::cli {

// The program's exit codes.
enum ExitCode : int {
  EXIT_OK = 0,
  // The add-in reported an error: a message box, an exception escaping it, or no result.
  EXIT_ADDIN_ERROR = 1,
  // Bad usage, or a part file that is missing, unreadable or broken.
  EXIT_USAGE = 2,
};

struct CliContext {
  // The assembled add-in folder the host loads: --addin DIR, else $VANTOR_ADDIN_DIR, else the
  // folder of the build this program came from.
  std::filesystem::path addin_dir;
  // Set by the subcommand that ran.
  int exit_code = EXIT_OK;
};

}  // namespace vantor::cli
