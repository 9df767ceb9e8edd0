// The part seen from above (hidden-line removal) for perforated plates of growing size, as the
// hole map and the setup sheet draw it. `BigO` / `RMS` report the fit.

#include <benchmark/benchmark.h>

#include <cmath>

#include "host/occt/part_builder.h"
#include "host/occt/plan_view.h"

namespace {

// A square grid of through holes 12 mm apart on a plate just large enough.
host::core::Ptr<host::fusion::BRepBody> perforatedPlate(int holes) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
  host::occt::PartBuilder part;
  part.plate(12.0 * side + 8.0, 12.0 * side + 8.0, 10.0);
  for (int i = 0; i < holes; ++i) {
    part.throughHole(10.0 + 12.0 * (i % side), 10.0 + 12.0 * (i / side), 6.6);
  }
  return part.body("Plate");
}

void planViewOfPlate(benchmark::State& state) {
  const auto body = perforatedPlate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto view = host::occt::planView({body}, host::core::Matrix3D());
    benchmark::DoNotOptimize(view);
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(planViewOfPlate)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
