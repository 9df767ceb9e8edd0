// Toolpath generation and posting for perforated plates of 100 to 10,000 holes given in a
// scattered order, as an analysis may list them: a deep-drilling cycle (grouping the faces,
// finding the short visit order), the same over the plate's material (an R plane per hole, a
// look along the way to each next one) and a helical bore per hole (many moves per hole), each
// generated alone and then posted to G-code. Then the visit order alone on layouts that are hard
// for a search grid: one row, a row with one hole 1e-9 mm off it, a row turned by 1e-12, and
// every hole on one spot. Per-hole times should stay flat as the count grows; `BigO` / `RMS`
// lines report the fit to O(n).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "host/cam/toolpath/generate.h"
#include "host/cam/toolpath/visit_order.h"
#include "host/post/gcode_post.h"

namespace {

using host::cam::toolpath::generateToolpath;
using host::cam::toolpath::GenerationResult;
using host::cam::toolpath::HoleSegment;
using host::cam::toolpath::OperationData;
using host::cam::toolpath::ToolData;

std::vector<HoleSegment> plateFaces(std::size_t holes) {
  const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(holes))));
  std::vector<HoleSegment> faces;
  for (std::size_t i = 0; i < holes; ++i) {
    HoleSegment face;
    face.axis = {10.0 + 12.0 * static_cast<double>(i % side),
                 10.0 + 12.0 * static_cast<double>(i / side)};
    face.top = 10.0;
    face.bottom = 0.0;
    face.radius = 5.0;
    faces.push_back(face);
  }
  std::mt19937 random(11);
  std::shuffle(faces.begin(), faces.end(), random);
  return faces;
}

OperationData drilling(std::size_t holes) {
  OperationData op;
  op.name = "Drill";
  op.strategy = "drill";
  op.tool = ToolData{2, "drill", "drill 6.8", 6.8, 118.0, 2, 0.0};
  op.faces = plateFaces(holes);
  op.cycleType = "deep-drilling";
  op.autoMergeHoleSegments = true;
  op.drillTipThroughBottom = true;
  op.spindleSpeed = 1200.0;
  op.feedPlunge = 120.0;
  return op;
}

// The same drilling over the plate's material: an R plane per hole and a look along the way to
// each next hole. The field has 0.5 mm cells, as the host makes them.
OperationData drillingOverThePlate(std::size_t holes) {
  OperationData op = drilling(holes);
  const auto side = std::ceil(std::sqrt(static_cast<double>(holes)));
  const double width = 20.0 + 12.0 * side;
  auto field = std::make_shared<host::cam::toolpath::HeightField>(
      host::cam::toolpath::Point2{0.0, 0.0}, 0.5, static_cast<std::size_t>(width / 0.5) + 1,
      static_cast<std::size_t>(width / 0.5) + 1, 0.0);
  field->raiseTriangle({0, 0, 10}, {width, 0, 10}, {width, width, 10});
  field->raiseTriangle({0, 0, 10}, {width, width, 10}, {0, width, 10});
  op.material = std::move(field);
  return op;
}

OperationData boring(std::size_t holes) {
  OperationData op;
  op.name = "Bore";
  op.strategy = "bore";
  op.tool = ToolData{5, "flat end mill", "end mill 6", 6.0, 0.0, 3, 0.0};
  op.faces = plateFaces(holes);
  op.plungeAngle = 4.0;
  op.spindleSpeed = 6000.0;
  op.feedCutting = 900.0;
  op.feedPlunge = 300.0;
  return op;
}

void generate(benchmark::State& state, OperationData (*make)(std::size_t)) {
  const auto holes = static_cast<std::size_t>(state.range(0));
  const OperationData op = make(holes);
  for (auto _ : state) {
    GenerationResult result = generateToolpath(op);
    benchmark::DoNotOptimize(result);
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_hole"] =
      benchmark::Counter(static_cast<double>(holes), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void post(benchmark::State& state, OperationData (*make)(std::size_t)) {
  const std::vector<GenerationResult> results = {
      generateToolpath(make(static_cast<std::size_t>(state.range(0))))};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string program = host::post::postProgram(results);
    bytes = program.size();
    benchmark::DoNotOptimize(program.data());
  }
  state.SetComplexityN(state.range(0));
  state.counters["program_kB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["per_hole"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Hole positions of the layouts that are hard for a search grid, scattered along their row.
enum Layout : int { Row, NearRow, TurnedRow, OneSpot };

std::vector<host::cam::toolpath::Point2> layoutPoints(Layout layout, std::size_t holes) {
  std::vector<host::cam::toolpath::Point2> points;
  points.reserve(holes);
  for (std::size_t i = 0; i < holes; ++i) {
    const double x = 12.0 * static_cast<double>((i * 7919) % holes);
    switch (layout) {
      case Row:
        points.push_back({x, 15.0});
        break;
      case NearRow:
        points.push_back({x, i == holes / 2 ? 15.0 + 1e-9 : 15.0});
        break;
      case TurnedRow:
        points.push_back({x, 15.0 + x * 1e-12});
        break;
      case OneSpot:
        points.push_back({40.0, 25.0});
        break;
    }
  }
  return points;
}

void BM_VisitOrder(benchmark::State& state) {
  const auto layout = static_cast<Layout>(state.range(0));
  const auto holes = static_cast<std::size_t>(state.range(1));
  const auto points = layoutPoints(layout, holes);
  for (auto _ : state) {
    auto order = host::cam::toolpath::shortVisitOrder(points, {0.0, 0.0});
    benchmark::DoNotOptimize(order.data());
  }
  const char* names[] = {"row", "near-row", "turned-row", "one-spot"};
  state.SetLabel(names[layout]);
  state.SetComplexityN(state.range(1));
  state.counters["per_hole"] =
      benchmark::Counter(static_cast<double>(holes), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_GenerateDrilling(benchmark::State& state) {
  generate(state, drilling);
}
void BM_GenerateDrillingOverThePlate(benchmark::State& state) {
  generate(state, drillingOverThePlate);
}
void BM_GenerateBoring(benchmark::State& state) {
  generate(state, boring);
}
void BM_PostDrilling(benchmark::State& state) {
  post(state, drilling);
}
void BM_PostBoring(benchmark::State& state) {
  post(state, boring);
}

}  // namespace

BENCHMARK(BM_GenerateDrilling)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDrillingOverThePlate)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateBoring)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostDrilling)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostBoring)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One complexity fit per layout.
BENCHMARK(BM_VisitOrder)
    ->ArgsProduct({{Row}, {100, 1000, 10000}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitOrder)
    ->ArgsProduct({{NearRow}, {100, 1000, 10000}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitOrder)
    ->ArgsProduct({{TurnedRow}, {100, 1000, 10000}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitOrder)
    ->ArgsProduct({{OneSpot}, {100, 1000, 10000}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
