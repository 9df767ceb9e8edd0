#include "process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

namespace vantor::cli {

void end_process(int exit_code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::quick_exit(exit_code);
}

void keep_until_process_end(std::shared_ptr<void> object) {
  // Never destroyed, so that no exit path takes the objects apart; still reachable, so not a leak.
  static auto* const kept = new std::vector<std::shared_ptr<void>>;
  kept->push_back(std::move(object));
}

}  // namespace vantor::cli
