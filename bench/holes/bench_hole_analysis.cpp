// Hole analysis on plates with 100, 1,000 and 5,000 holes, beside a bare pass that only reads
// every face's surface type and every edge's curve type through the same host API. The ratio
// of the two shows what the analysis adds to merely touching the model.
//
// "Fresh" runs wrap the solid in a new host body each iteration, so both passes pay for the
// host building its faces, edges and their geometry on first request, as on a newly opened
// document. "Warm" runs reuse one body whose faces and geometry the host has already built.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "host/api/adsk.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "vantor/holes/hole_analysis.h"

namespace {

using host::core::Ptr;
using host::fusion::BRepBody;

constexpr double kPitchMm = 12.0;
constexpr int kColumns = 100;

// A plate with `holes` holes on a 12 mm grid: three through holes in four, every fourth a
// counterbore, so that both record kinds and the segment walk are exercised.
const TopoDS_Shape& plate_with_holes(int holes) {
  static std::map<int, TopoDS_Shape> made;
  auto found = made.find(holes);
  if (found != made.end()) {
    return found->second;
  }
  const int columns = holes < kColumns ? holes : kColumns;
  const int rows = (holes + columns - 1) / columns;
  host::occt::PartBuilder part;
  part.plate(kPitchMm * columns, kPitchMm * rows, 10);
  for (int i = 0; i < holes; ++i) {
    const double x = kPitchMm * (i % columns + 0.5);
    const double y = kPitchMm * (i / columns + 0.5);
    if (i % 4 == 3) {
      part.counterbore(x, y, 10, 4, 6.6);
    } else {
      part.throughHole(x, y, 5.035);
    }
  }
  return made.emplace(holes, host::occt::shapeOf(part.body("Plate"))).first->second;
}

host::sim::SimHost& host_for_messages() {
  static host::sim::SimHost host;
  return host;
}

std::size_t bare_pass(const Ptr<BRepBody>& body) {
  std::size_t cylinders_and_circles = 0;
  for (const auto& face : body->faces()) {
    cylinders_and_circles +=
        face->geometry()->surfaceType() == host::core::SurfaceTypes::CylinderSurfaceType;
  }
  for (const auto& edge : body->edges()) {
    cylinders_and_circles +=
        edge->geometry()->curveType() == host::core::Curve3DTypes::Circle3DCurveType;
  }
  return cylinders_and_circles;
}

std::size_t analysis(const Ptr<BRepBody>& body) {
  host::core::ObjectCollection models;
  models.add(body);
  const auto records =
      vantor::_helper_analyze_all_holes(nullptr, models, {0, 0, 1}, host::core::Matrix3D::create(),
                                        host_for_messages().userInterface());
  return records ? records->size() : 0;
}

template <std::size_t (*Pass)(const Ptr<BRepBody>&)>
void fresh(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const TopoDS_Shape& shape = plate_with_holes(holes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Pass(host::occt::makeBody(shape, "Plate")));
  }
  state.SetComplexityN(holes);
  state.counters["holes"] = holes;
}

template <std::size_t (*Pass)(const Ptr<BRepBody>&)>
void warm(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const Ptr<BRepBody> body = host::occt::makeBody(plate_with_holes(holes), "Plate");
  Pass(body);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Pass(body));
  }
  state.SetComplexityN(holes);
  state.counters["holes"] = holes;
}

void check_found_every_hole() {
  for (const int holes : {100, 1000, 5000}) {
    const auto found = analysis(host::occt::makeBody(plate_with_holes(holes), "Plate"));
    if (found != static_cast<std::size_t>(holes)) {
      throw std::runtime_error("The analysis found " + std::to_string(found) + " of " +
                               std::to_string(holes) + " holes");
    }
  }
}

#define HOLE_COUNTS Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK(fresh<bare_pass>)->Name("BarePass/fresh")->HOLE_COUNTS;
BENCHMARK(fresh<analysis>)->Name("Analysis/fresh")->HOLE_COUNTS;
BENCHMARK(warm<bare_pass>)->Name("BarePass/warm")->HOLE_COUNTS;
BENCHMARK(warm<analysis>)->Name("Analysis/warm")->HOLE_COUNTS;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  check_found_every_hole();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
