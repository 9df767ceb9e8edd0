#pragma once

namespace host::occt {

// How many threads this process runs, counted in /proc/self/task; 0 when they cannot be
// counted. A process that forks and goes on in the child with more than async-signal-safe calls
// must run one thread only: a lock held by a thread that the fork leaves behind stays held.
int processThreadCount();

}  // namespace host::occt
