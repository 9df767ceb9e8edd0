#pragma once

// The `vantor` program: its commands parsed from the command line and run, then the process
// ended with the command's exit status. `main` and the batch's parts (forked from the batch
// with everything already loaded) run it.

namespace vantor::cli {

[[noreturn]] void run_vantor(int argc, char** argv);

}  // namespace vantor::cli
