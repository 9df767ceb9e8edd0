#pragma once

namespace vantor::cli {

// Ends the program with `exit_code` once its output is flushed, without the teardown the
// operating system does anyway: destroying the host with its documents and bodies, the
// geometry kernel's and the loaded add-in's static objects. A search of a large part spent a
// noticeable share of its run freeing memory just before the process ended.
[[noreturn]] void end_process(int exit_code);

}  // namespace vantor::cli
