// What a run of the `vantor` command costs as a whole, process start included (wall time of a
// spawned process, waited for):
//   Help                 `vantor --help`: loading the program and its libraries, no work
//   SearchPlate/holes:N  `vantor search` of a drilled plate: start, import, add-in, report
//   TrueCommand          /bin/true: what starting any process costs on this machine
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/occt/part_builder.h"
#include "run_quietly.h"

namespace {

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid()));
  return folder;
}

std::filesystem::path plateFile(int holes) {
  static std::map<int, std::filesystem::path> written;
  if (const auto known = written.find(holes); known != written.end()) {
    return known->second;
  }
  const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
  host::occt::PartBuilder builder;
  builder.plate(side * 10.0 + 10.0, side * 10.0 + 10.0, 10.0);
  for (int i = 0; i < holes; ++i) {
    builder.throughHole(10.0 + (i % side) * 10.0, 10.0 + (i / side) * 10.0, 5.0);
  }
  const std::filesystem::path file = dataFolder() / ("plate_" + std::to_string(holes) + ".stp");
  builder.exportStep(file);
  return written.emplace(holes, file).first->second;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& arguments) {
  for (auto _ : state) {
    if (!cli_bench::runQuietly(arguments)) {
      state.SkipWithError(("could not run " + arguments.front()).c_str());
      break;
    }
  }
}

void TrueCommand(benchmark::State& state) {
  timeRuns(state, {"/bin/true"});
}

void Help(benchmark::State& state) {
  timeRuns(state, {VANTOR_PROGRAM, "--help"});
}

void SearchPlate(benchmark::State& state) {
  timeRuns(state, {VANTOR_PROGRAM, "search", plateFile(static_cast<int>(state.range(0))).string()});
}

BENCHMARK(TrueCommand)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Help)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SearchPlate)
    ->ArgName("holes")
    ->Arg(100)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  std::filesystem::create_directories(dataFolder());
  // The add-in keeps its user files below APPDATA; a run must not touch the real ones.
  ::setenv("APPDATA", dataFolder().c_str(), 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dataFolder());
  return 0;
}
