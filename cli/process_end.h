#pragma once

#include <memory>

namespace vantor::cli {

// Ends the program with `exit_code` once its output is flushed, without the teardown the
// operating system does anyway: destroying the host with its documents and bodies, the
// geometry kernel's and the loaded add-in's static objects. A search of a large part spent a
// noticeable share of its run freeing memory just before the process ended.
[[noreturn]] void end_process(int exit_code);

// Keeps `object` until the process ends and leaves it to the operating system then, as
// end_process does with everything else. For what the program's last step made and no longer
// needs, whose teardown would only delay the exit: a host session with a large part's bodies
// took milliseconds to take apart. Never for an object whose destructor must run (one that
// writes a file, ends a child process, ...).
void keep_until_process_end(std::shared_ptr<void> object);

}  // namespace vantor::cli
