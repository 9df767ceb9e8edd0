// The check as a person pays for it: a whole `vantor make PLATE --drilling --post` spawned and
// waited for, once with the check and once with --no-verify, on the drilled plates of 100 and
// 1,000 holes that bench_verify checks (wall time, interleaved per plate so that both of a pair see
// the same load):
//   Unchecked/holes:N  import, Hole Searcher, Hole Maker, toolpaths, post: the generation
//   Checked/holes:N    the same with the program checked against the plate before it is written
// The table after the runs gives the check's own time (Checked - Unchecked) and its share of the
// generation's time, from each plate's shortest runs; the check is meant to take at most twice
// the generation. The machine is shared: --benchmark_repetitions=N gives the table more runs to
// take the shortest from.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "../cli/run_quietly.h"
#include "drilled_plate.h"

namespace {

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_make_check_" + std::to_string(::getpid()));
  return folder;
}

std::filesystem::path plateFile(int holes) {
  return dataFolder() / ("plate_" + std::to_string(holes) + ".stp");
}

void writePlate(int holes) {
  verify_bench::drilledPlate(static_cast<std::size_t>(holes)).exportStep(plateFile(holes));
}

// The shortest wall time (s) of each plate's runs, unchecked and checked: the one least
// disturbed by the other work on the machine.
std::map<int, std::map<bool, double>>& shortest() {
  static std::map<int, std::map<bool, double>> seconds;
  return seconds;
}

void make(benchmark::State& state, bool checked) {
  const int holes = static_cast<int>(state.range(0));
  std::vector<std::string> arguments = {VANTOR_PROGRAM,
                                        "make",
                                        plateFile(holes).string(),
                                        "--library",
                                        "tools.json",
                                        "--material",
                                        "AL6061 (Al-Mg-Si)",
                                        "--drilling",
                                        "--post",
                                        (dataFolder() / "plate.nc").string()};
  if (!checked) {
    arguments.push_back("--no-verify");
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!cli_bench::runQuietly(arguments)) {
      state.SkipWithError("vantor make failed");
      break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto [known, added] = shortest()[holes].try_emplace(checked, seconds);
    if (!added) {
      known->second = std::min(known->second, seconds);
    }
  }
}

void Unchecked(benchmark::State& state) {
  make(state, false);
}

void Checked(benchmark::State& state) {
  make(state, true);
}

constexpr int kPlates[] = {100, 1000};

void plates(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("holes")->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(Unchecked)->Apply(plates)->Arg(kPlates[0])->Iterations(5);
BENCHMARK(Checked)->Apply(plates)->Arg(kPlates[0])->Iterations(5);
BENCHMARK(Unchecked)->Apply(plates)->Arg(kPlates[1])->Iterations(1);
BENCHMARK(Checked)->Apply(plates)->Arg(kPlates[1])->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // The run reads its tool library below APPDATA; a run must not touch the real one.
  ::setenv("APPDATA", dataFolder().c_str(), 1);
  const auto libraries = dataFolder() / "Autodesk" / "CAM360" / "libraries" / "Local";
  std::filesystem::create_directories(libraries);
  std::filesystem::copy_file(VANTOR_EXAMPLE_TOOLS, libraries / "tools.json");
  for (const int holes : kPlates) {
    std::cerr << "writing the plate with " << holes << " holes..." << std::endl;
    writePlate(holes);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dataFolder());

  std::printf("\nThe check's own time beside the generation of the program (shortest runs)\n");
  std::printf("%8s %16s %11s %16s\n", "holes", "Generation [s]", "Check [s]", "Check/Generation");
  for (const auto& [holes, runs] : shortest()) {
    if (runs.count(false) && runs.count(true)) {
      const double generation = runs.at(false);
      const double check = runs.at(true) - generation;
      std::printf("%8d %16.3f %11.3f %15.2fx\n", holes, generation, check, check / generation);
    }
  }
  return 0;
}
