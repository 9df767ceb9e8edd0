#include "host/occt/import_workers.h"

#include <atomic>

#include "work_pool.h"

namespace host::occt {

namespace {

std::atomic<unsigned>& chosenWorkers() {
  static std::atomic<unsigned> workers{0};
  return workers;
}

}  // namespace

void setStepImportWorkers(unsigned workers) {
  chosenWorkers() = workers;
}

unsigned stepImportWorkers() {
  const unsigned chosen = chosenWorkers();
  return chosen == 0 ? defaultWorkerCount() : chosen;
}

}  // namespace host::occt
