// The HTML setup sheet of perforated plates of 100, 1,000 and 5,000 holes (a spot drill and a
// drill on every hole, the part seen from above with every rim), written whole. `BigO` / `RMS`
// report the fit.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "host/cam/toolpath/generate.h"
#include "host/occt/part_builder.h"
#include "host/occt/plan_view.h"
#include "host/post/setup_sheet_html.h"

namespace {

using host::cam::toolpath::HoleSegment;
using host::cam::toolpath::OperationData;
using host::cam::toolpath::ToolData;

int sideOf(int holes) {
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
}

// Holes on a 12 mm grid, 10 mm from the plate's corner.
std::vector<HoleSegment> plateFaces(int holes) {
  const int side = sideOf(holes);
  std::vector<HoleSegment> faces;
  for (int i = 0; i < holes; ++i) {
    HoleSegment face;
    face.axis = {10.0 + 12.0 * (i % side), 10.0 + 12.0 * (i / side)};
    face.top = 10.0;
    face.bottom = 0.0;
    face.radius = 3.3;
    faces.push_back(face);
  }
  return faces;
}

OperationData drillOperation(const char* name, ToolData tool, std::vector<HoleSegment> faces) {
  OperationData op;
  op.name = name;
  op.strategy = "drill";
  op.tool = std::move(tool);
  op.faces = std::move(faces);
  op.cycleType = "deep-drilling";
  op.autoMergeHoleSegments = true;
  op.spindleSpeed = 1200.0;
  op.feedPlunge = 120.0;
  return op;
}

host::post::PartOutline outlineOf(int holes) {
  const int side = sideOf(holes);
  host::occt::PartBuilder part;
  part.plate(12.0 * side + 8.0, 12.0 * side + 8.0, 10.0);
  for (int i = 0; i < holes; ++i) {
    part.throughHole(10.0 + 12.0 * (i % side), 10.0 + 12.0 * (i / side), 6.6);
  }
  const auto view = host::occt::planView({part.body("Plate")}, host::core::Matrix3D());
  host::post::PartOutline outline;
  for (const auto& line : view.visible) {
    auto& copy = outline.visible.emplace_back();
    for (const auto& p : line) {
      copy.push_back({p.x, p.y});
    }
  }
  return outline;
}

void setupSheetOfPlate(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  host::post::SheetContent content;
  content.heading = {"plate.step",           "Setup1",   "AL6061", "",
                     "2026-01-01 00:00 UTC", "plate.nc", 1001};
  content.outline = outlineOf(holes);
  const auto faces = plateFaces(holes);
  content.operations.push_back(host::cam::toolpath::generateToolpath(
      drillOperation("Spot", ToolData{1, "spot drill", "Spot 10", 10.0, 90.0, 2, 0.0}, faces)));
  content.operations.push_back(host::cam::toolpath::generateToolpath(
      drillOperation("Drill 6.6", ToolData{2, "drill", "Drill 6.6", 6.6, 118.0, 2, 0.0}, faces)));
  for (const auto& face : faces) {
    content.holes.push_back({face.axis, 10.0, 0.0, {6.6}, "Simple Hole", ""});
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = host::post::setupSheetHtml(content);
    bytes = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.SetComplexityN(state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(setupSheetOfPlate)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
