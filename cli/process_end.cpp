#include "process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace vantor::cli {

void end_process(int exit_code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::quick_exit(exit_code);
}

}  // namespace vantor::cli
