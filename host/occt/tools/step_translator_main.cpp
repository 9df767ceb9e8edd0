// vantor_step_translator FILE [--left-as-read=BODIES] --parent=PID
// The STEP import's child as a program of its own: an importing process that runs other threads
// starts it instead of forking (see isolated_translation.h). It translates FILE and writes the
// result for the parent to its standard output; PID is the parent, whose end it does not outlive.
// BODIES (e.g. 3,17) are kept as read, without repair (see body_repair.h).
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
  if (argc < 3 || argc > 4 ||
      std::strncmp(argv[argc - 1], parentOption, std::strlen(parentOption)) != 0) {
    return 2;
  }
  host::occt::BodiesLeftAsRead leftAsRead;
  if (argc == 4) {
    const std::string option = argv[2];
    const std::string prefix = host::occt::LEFT_AS_READ_OPTION;
    if (option.rfind(prefix, 0) != 0 ||
        !host::occt::parseBodies(option.substr(prefix.size()), leftAsRead)) {
      return 2;
    }
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != std::atoi(argv[argc - 1] + std::strlen(parentOption))) {
    return 1;
  }
  // The answer goes through a copy of standard output; whatever a library prints goes to
  // standard error instead of into the answer.
  const int answer = ::dup(STDOUT_FILENO);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  const std::string file = argv[1];
  host::occt::answerAndExit(
      answer, [&file, &leftAsRead] { return host::occt::translateStepToBytes(file, leftAsRead); });
}
