// vantor_step_translator FILE --parent=PID
// The STEP import's child as a program of its own: an importing process that runs other threads
// starts it instead of forking (see isolated_translation.h). It translates FILE and writes the
// result for the parent to its standard output; PID is the parent, whose end it does not outlive.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "isolated_translation.h"
#include "step_translation.h"

int main(int argc, char** argv) {
  const char* parentOption = "--parent=";
  if (argc != 3 || std::strncmp(argv[2], parentOption, std::strlen(parentOption)) != 0) {
    return 2;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != std::atoi(argv[2] + std::strlen(parentOption))) {
    return 1;
  }
  // The answer goes through a copy of standard output; whatever a library prints goes to
  // standard error instead of into the answer.
  const int answer = ::dup(STDOUT_FILENO);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  const std::string file = argv[1];
  host::occt::answerAndExit(answer, [&file] { return host::occt::translateStepToBytes(file); });
}
