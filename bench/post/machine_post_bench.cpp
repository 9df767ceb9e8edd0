// Posting a deep-drilling cycle over 100 to 10,000 holes for each bundled machine: canned
// cycles (fanuc, haas, linuxcnc, mach3) and the same cycle written out as plain moves (grbl).
// The toolpath is generated once per size; only the post is timed. Per-hole times should stay
// flat as the count grows (items_per_second: holes per second); `BigO` / `RMS` lines report
// the fit to O(n).

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "host/cam/toolpath/generate.h"
#include "host/post/gcode_post.h"
#include "host/post/machine_catalogue.h"

namespace {

using host::cam::toolpath::GenerationResult;
using host::cam::toolpath::HoleSegment;
using host::cam::toolpath::OperationData;
using host::cam::toolpath::ToolData;

// A 20 mm plate with 6.8 mm through holes on a 12 mm grid, drilled with pecks.
std::vector<GenerationResult> drilledPlate(int holes) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
  OperationData op;
  op.name = "Drill";
  op.strategy = "drill";
  op.tool = ToolData{2, "drill", "drill 6.8", 6.8, 118.0, 2, 0.0};
  for (int i = 0; i < holes; ++i) {
    HoleSegment face;
    face.axis = {10.0 + 12.0 * (i % side), 10.0 + 12.0 * (i / side)};
    face.top = 20.0;
    face.bottom = 0.0;
    face.radius = 3.4;
    op.faces.push_back(face);
  }
  op.cycleType = "deep-drilling";
  op.autoMergeHoleSegments = true;
  op.drillTipThroughBottom = true;
  op.spindleSpeed = 1200.0;
  op.feedPlunge = 120.0;
  return {host::cam::toolpath::generateToolpath(op)};
}

const std::vector<GenerationResult>& plate(int holes) {
  static std::map<int, std::vector<GenerationResult>> plates;
  auto it = plates.find(holes);
  if (it == plates.end()) {
    it = plates.emplace(holes, drilledPlate(holes)).first;
  }
  return it->second;
}

void postFor(benchmark::State& state, const std::string& machineName) {
  const host::post::MachineDefinition machine =
      host::post::loadMachine(machineName, host::post::bundledMachinesFolder());
  const int holes = static_cast<int>(state.range(0));
  const auto& operations = plate(holes);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string program = host::post::postProgram(operations, {"PLATE", machine});
    bytes = program.size();
    benchmark::DoNotOptimize(program.data());
  }
  state.SetComplexityN(holes);
  state.SetItemsProcessed(state.iterations() * holes);
  state.counters["program_kB"] = static_cast<double>(bytes) / 1000.0;
}

}  // namespace

#define POST_BENCHMARK(machine)                 \
  BENCHMARK_CAPTURE(postFor, machine, #machine) \
      ->Arg(100)                                \
      ->Arg(1000)                               \
      ->Arg(10000)                              \
      ->Unit(benchmark::kMillisecond)           \
      ->Complexity(benchmark::oN)

POST_BENCHMARK(fanuc);
POST_BENCHMARK(haas);
POST_BENCHMARK(linuxcnc);
POST_BENCHMARK(mach3);
POST_BENCHMARK(grbl);

BENCHMARK_MAIN();
