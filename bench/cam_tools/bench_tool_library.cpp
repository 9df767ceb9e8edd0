// How long the host takes to read a tool library's text and to answer the Hole Maker's usual
// query (type and diameter) on it. Both should grow linearly with the number of tools.
#include <benchmark/benchmark.h>

#include "host/api/core/values.h"
#include "host/cam/library_objects.h"
#include "host/cam/tool_library_reader.h"
#include "tool_library_writer.h"

namespace {

using host::cam::tools::parseToolLibrary;

// A shop library of `count` tools: drills in 0.1 mm steps with taps, thread mills, end mills
// and holders between them, as real libraries mix them.
std::string shopLibrary(std::int64_t count) {
  std::vector<vantor::testing::ToolEntry> tools;
  for (std::int64_t index = 0; static_cast<std::int64_t>(tools.size()) < count; ++index) {
    const double size = 1.0 + 0.1 * static_cast<double>(index % 200);
    switch (index % 5) {
      case 0:
      case 1:
        tools.push_back(vantor::testing::drill(size).withNumber(static_cast<int>(index)));
        break;
      case 2:
        tools.push_back(vantor::testing::tapRightHand(size, 1.0));
        break;
      case 3:
        tools.push_back(vantor::testing::threadMill(size).pitchRange(0.5, 1.5));
        break;
      default:
        tools.push_back(vantor::testing::holder("ER32"));
        break;
    }
  }
  return vantor::testing::toolLibraryJson(tools);
}

void BM_ParseToolLibrary(benchmark::State& state) {
  const std::string text = shopLibrary(state.range(0));
  for (auto _ : state) {
    auto library = parseToolLibrary(text);
    benchmark::DoNotOptimize(library);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseToolLibrary)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

void BM_QueryDrillByDiameter(benchmark::State& state) {
  auto parse = parseToolLibrary(shopLibrary(state.range(0)));
  if (!parse.tools) {
    state.SkipWithError(parse.error.c_str());
    return;
  }
  const auto library = host::cam::tools::makeToolLibrary(std::move(*parse.tools));
  for (auto _ : state) {
    const auto query = library->createQuery();
    query->criteria()->add("tool_type", host::core::ValueInput::createByString("drill"));
    query->criteria()->add("tool_diameter", host::core::ValueInput::createByReal(0.68));
    auto results = query->execute();
    benchmark::DoNotOptimize(results);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QueryDrillByDiameter)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
