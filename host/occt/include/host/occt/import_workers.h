#pragma once

namespace host::occt {

// How many threads a STEP import heals and merges distinct solids on: by default one per core,
// at most 8. `setStepImportWorkers(0)` returns to the default; benchmarks set 1 to compare.
void setStepImportWorkers(unsigned workers);
unsigned stepImportWorkers();

}  // namespace host::occt
