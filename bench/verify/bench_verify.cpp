// The check of a drilling program against its part on perforated plates of 100 and 1,000 holes
// (real solids from the part builder), next to the generation of the same toolpath: the check
// builds the plate's model (its flat faces scanned from their outlines), fills the grid cells the
// tool visits and sweeps the cutter along every move.
// `BM_Check` includes building the part's model (what `vantor make --post` pays); `BM_Sweep`
// is the sweep alone on a model already built. `BM_HeightMap` is the height field that toolpath
// generation measures R planes and rises from (flat faces from their outlines as the check's
// model does), built for the same plate.

#include <benchmark/benchmark.h>

#include <vector>

#include "drilled_plate.h"
#include "host/cam/toolpath/generate.h"
#include "host/cam/verify/checker.h"
#include "host/sim/documents.h"
#include "model_top.h"

namespace {

namespace verify = host::cam::verify;
using host::cam::toolpath::generateToolpath;
using host::cam::toolpath::HoleSegment;
using host::cam::toolpath::OperationData;
using host::cam::toolpath::ToolData;

OperationData drilling(std::size_t holes) {
  OperationData op;
  op.name = "Drill";
  op.strategy = "drill";
  op.tool = ToolData{2, "drill", "drill 6.8", verify_bench::kHole, 118.0, 2, 0.0};
  for (std::size_t i = 0; i < holes; ++i) {
    HoleSegment face;
    face.axis = {verify_bench::holeX(i, holes), verify_bench::holeY(i, holes)};
    face.top = verify_bench::kThickness;
    face.bottom = 0.0;
    face.radius = verify_bench::kHole / 2.0;
    op.faces.push_back(face);
  }
  op.cycleType = "deep-drilling";
  op.drillTipThroughBottom = true;
  op.breakThroughDepth = 1.0;
  op.spindleSpeed = 1200.0;
  op.feedPlunge = 120.0;
  return op;
}

void BM_Generate(benchmark::State& state) {
  const OperationData op = drilling(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto result = generateToolpath(op);
    benchmark::DoNotOptimize(result);
  }
}

void BM_Check(benchmark::State& state) {
  const auto holes = static_cast<std::size_t>(state.range(0));
  const std::vector<verify::SetupBody> bodies = {
      {"Plate", verify_bench::drilledPlate(holes).shape()}};
  const auto path = *generateToolpath(drilling(holes)).toolpath;
  const std::vector<verify::CheckedOperation> operations = {{"Drill", verify::cutterOf(path.tool)}};
  const auto motions = verify::motionsOf(path, 0);
  std::size_t found = 0;
  for (auto _ : state) {
    verify::PartGrid grid(bodies);
    found = verify::checkMotions(grid, operations, motions).size();
  }
  state.counters["violations"] = static_cast<double>(found);
}

void BM_Sweep(benchmark::State& state) {
  const auto holes = static_cast<std::size_t>(state.range(0));
  verify::PartGrid grid({{"Plate", verify_bench::drilledPlate(holes).shape()}});
  const auto path = *generateToolpath(drilling(holes)).toolpath;
  const std::vector<verify::CheckedOperation> operations = {{"Drill", verify::cutterOf(path.tool)}};
  const auto motions = verify::motionsOf(path, 0);
  for (auto _ : state) {
    auto violations = verify::checkMotions(grid, operations, motions);
    benchmark::DoNotOptimize(violations);
  }
}

void BM_HeightMap(benchmark::State& state) {
  const auto holes = static_cast<std::size_t>(state.range(0));
  host::sim::SimSetup setup("Setup1", {verify_bench::drilledPlate(holes).body("Plate")});
  for (auto _ : state) {
    auto part = host::sim::partInWcs(setup);
    if (part.heights == nullptr) {
      state.SkipWithError("no height field");
      break;
    }
    benchmark::DoNotOptimize(part);
  }
}

}  // namespace

BENCHMARK(BM_Generate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightMap)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
