// Hole analysis on plates with 100, 1,000 and 5,000 holes, beside a bare pass that only reads
// every face's surface type and every edge's curve type through the same host API. The ratio
// of the two shows what the analysis adds to merely touching the model.
//
// Each iteration runs both passes one after the other, so that the ratio compares runs made
// under the same machine load. The reported time is the analysis's (manual timing); the
// counters give both passes per iteration and their ratio:
//   bare_ms      the bare pass
//   analysis_ms  the hole analysis
//   ratio        analysis_ms / bare_ms
//   bare_allocs, analysis_allocs   heap allocations (operator new) each pass makes
//
// "fresh" wraps the solid in a new host body for each pass, so both pay for the host building
// its faces, edges and their geometry on first request, as on a newly opened document.
// "warm" reuses one body whose faces and geometry the host has already built.
//
// Reading the warm ratio: per hole the analysis makes over three times the host calls the bare
// pass makes (a cylinder's edges, a rim's circle, middle point and neighbours, two normals,
// tokens) and a handful of heap blocks for its record, where the bare pass makes none. So the
// warm ratio cannot fall to that ratio of calls, and it rises whenever the host's own calls
// get cheaper: the absolute times, and the fresh ratio, are the ones to watch. Timings also
// depend on the state of the heap that earlier runs leave; compare builds with one filter.
//
// Each plate is built (one boolean) and checked once, the first time a benchmark asks for it,
// so a filtered run only builds the plates it measures.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "host/api/adsk.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "vantor/holes/hole_analysis.h"

namespace {

// Heap allocations made through operator new on this thread, so that the runs can report how
// many each pass makes: on a heap holding a large model their number weighs as much as the
// work itself. (OpenCASCADE allocates with malloc directly and is not counted.)
thread_local std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

// GCC cannot see that the replaced operator new above is where these pointers come from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using host::core::Ptr;
using host::fusion::BRepBody;
using Clock = std::chrono::steady_clock;

constexpr double kPitchMm = 12.0;
constexpr int kColumns = 100;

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

// A plate with `holes` holes on a 12 mm grid: three through holes in four, every fourth a
// counterbore, so that both record kinds and the segment walk are exercised. Throws when the
// analysis does not find every hole, as a benchmark of a wrong answer measures nothing.
const TopoDS_Shape& plate_with_holes(int holes) {
  static std::map<int, TopoDS_Shape> made;
  if (const auto found = made.find(holes); found != made.end()) {
    return found->second;
  }
  std::cerr << "building the plate with " << holes << " holes..." << std::endl;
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
  const TopoDS_Shape shape = host::occt::shapeOf(part.body("Plate"));
  const std::size_t found = analysis(host::occt::makeBody(shape, "Plate"));
  if (found != static_cast<std::size_t>(holes)) {
    throw std::runtime_error("The analysis found " + std::to_string(found) + " of " +
                             std::to_string(holes) + " holes");
  }
  return made.emplace(holes, shape).first->second;
}

struct PassCost {
  double seconds = 0.0;
  std::size_t allocations = 0;
};

// What `pass` costs on the body `make_body` gives, the body's making and release included (a
// fresh body builds its faces and edges inside the pass and frees them after).
template <class MakeBody>
PassCost cost_of(std::size_t (*pass)(const Ptr<BRepBody>&), MakeBody&& make_body) {
  const std::size_t allocations_before = allocations;
  const auto start = Clock::now();
  {
    const Ptr<BRepBody> body = make_body();
    benchmark::DoNotOptimize(pass(body));
  }
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          allocations - allocations_before};
}

// Both passes' costs over the iterations run so far.
struct Totals {
  PassCost bare;
  PassCost analysis;

  void add(const PassCost& bare_cost, const PassCost& analysis_cost) {
    bare.seconds += bare_cost.seconds;
    bare.allocations += bare_cost.allocations;
    analysis.seconds += analysis_cost.seconds;
    analysis.allocations += analysis_cost.allocations;
  }
};

void report(benchmark::State& state, int holes, const Totals& totals) {
  using benchmark::Counter;
  state.counters["holes"] = holes;
  state.counters["bare_ms"] = Counter(totals.bare.seconds * 1e3, Counter::kAvgIterations);
  state.counters["analysis_ms"] = Counter(totals.analysis.seconds * 1e3, Counter::kAvgIterations);
  state.counters["ratio"] =
      totals.bare.seconds > 0.0 ? totals.analysis.seconds / totals.bare.seconds : 0.0;
  state.counters["bare_allocs"] =
      Counter(static_cast<double>(totals.bare.allocations), Counter::kAvgIterations);
  state.counters["analysis_allocs"] =
      Counter(static_cast<double>(totals.analysis.allocations), Counter::kAvgIterations);
  state.SetComplexityN(holes);
}

// The plate for this run, or null after marking the run failed.
const TopoDS_Shape* plate_for(benchmark::State& state, int holes) {
  try {
    return &plate_with_holes(holes);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return nullptr;
  }
}

void fresh(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const TopoDS_Shape* plate = plate_for(state, holes);
  if (!plate) {
    return;
  }
  const TopoDS_Shape& shape = *plate;
  const auto new_body = [&shape] { return host::occt::makeBody(shape, "Plate"); };
  Totals totals;
  for (auto _ : state) {
    const PassCost bare = cost_of(bare_pass, new_body);
    const PassCost analysed = cost_of(analysis, new_body);
    totals.add(bare, analysed);
    state.SetIterationTime(analysed.seconds);
  }
  report(state, holes, totals);
}

void warm(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const TopoDS_Shape* plate = plate_for(state, holes);
  if (!plate) {
    return;
  }
  const Ptr<BRepBody> body = host::occt::makeBody(*plate, "Plate");
  // Builds the faces, edges, their adjacency, geometry and evaluators once.
  bare_pass(body);
  analysis(body);
  const auto same_body = [&body] { return body; };
  Totals totals;
  for (auto _ : state) {
    const PassCost bare = cost_of(bare_pass, same_body);
    const PassCost analysed = cost_of(analysis, same_body);
    totals.add(bare, analysed);
    state.SetIterationTime(analysed.seconds);
  }
  report(state, holes, totals);
}

#define HOLE_COUNTS                   \
  Arg(100)                            \
      ->Arg(1000)                     \
      ->Arg(5000)                     \
      ->UseManualTime()               \
      ->Unit(benchmark::kMillisecond) \
      ->Complexity(benchmark::oN)

BENCHMARK(warm)->Name("HoleAnalysis/warm")->HOLE_COUNTS;
BENCHMARK(fresh)->Name("HoleAnalysis/fresh")->HOLE_COUNTS;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
