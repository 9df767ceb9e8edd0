#include "host/occt/process_threads.h"

#include <filesystem>
#include <system_error>

namespace host::occt {

int processThreadCount() {
  std::error_code error;
  int threads = 0;
  for (std::filesystem::directory_iterator task("/proc/self/task", error), end;
       !error && task != end; task.increment(error)) {
    ++threads;
  }
  return error ? 0 : threads;
}

}  // namespace host::occt
