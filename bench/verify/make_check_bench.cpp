// The check as a person pays for it: a whole `vantor make PLATE --drilling --post` spawned and
// waited for, once with the check and once with --no-verify, on drilled plates of 100 and 1,000
// holes (wall time, interleaved per plate so that both of a pair see the same load):
//   Unchecked/holes:N  import, Hole Searcher, Hole Maker, toolpaths, post: the generation
//   Checked/holes:N    the same with the program checked against the plate before it is written
// The table after the runs gives the check's own time (Checked - Unchecked) and its share of the
// generation's time; the check is meant to take at most twice the generation. The machine is
// shared: run with --benchmark_repetitions=N to have the table take the medians.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "../cli/run_quietly.h"
#include "../occt/import_bench_support.h"
#include "host/occt/part_builder.h"

namespace {

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_make_check_" + std::to_string(::getpid()));
  return folder;
}

// A square grid of ø6.8 mm through holes at a 12 mm pitch in a 10 mm plate.
std::filesystem::path plateFile(int holes) {
  static std::map<int, std::filesystem::path> written;
  if (const auto known = written.find(holes); known != written.end()) {
    return known->second;
  }
  const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
  constexpr double kPitch = 12.0;
  host::occt::PartBuilder builder;
  builder.plate(side * kPitch + kPitch, side * kPitch + kPitch, 10.0);
  for (int i = 0; i < holes; ++i) {
    builder.throughHole(kPitch + (i % side) * kPitch, kPitch + (i / side) * kPitch, 6.8);
  }
  const std::filesystem::path file = dataFolder() / ("plate_" + std::to_string(holes) + ".stp");
  std::cerr << "writing the plate with " << holes << " holes..." << std::endl;
  builder.exportStep(file);
  return written.emplace(holes, file).first->second;
}

void make(benchmark::State& state, bool checked) {
  const std::string file = plateFile(static_cast<int>(state.range(0))).string();
  const std::string program = (dataFolder() / "plate.nc").string();
  std::vector<std::string> arguments = {
      VANTOR_PROGRAM,      "make",       file,     "--library", "tools.json", "--material",
      "AL6061 (Al-Mg-Si)", "--drilling", "--post", program};
  if (!checked) {
    arguments.push_back("--no-verify");
  }
  for (auto _ : state) {
    if (!cli_bench::runQuietly(arguments)) {
      state.SkipWithError("vantor make failed");
      break;
    }
  }
}

void Unchecked(benchmark::State& state) {
  make(state, false);
}

void Checked(benchmark::State& state) {
  make(state, true);
}

void plates(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("holes")->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(Unchecked)->Apply(plates)->Arg(100)->Iterations(5);
BENCHMARK(Checked)->Apply(plates)->Arg(100)->Iterations(5);
BENCHMARK(Unchecked)->Apply(plates)->Arg(1000)->Iterations(1);
BENCHMARK(Checked)->Apply(plates)->Arg(1000)->Iterations(1);

class ShareReporter : public import_bench::SummaryReporter {
 private:
  void take(const Run& run) override {
    const std::string name = run.benchmark_name();
    const auto slash = name.find('/');
    const auto colon = name.find(':', slash);
    const int holes = std::atoi(name.c_str() + colon + 1);
    seconds_[holes][name.substr(0, slash)] = run.GetAdjustedRealTime() / 1000.0;
  }

  void summarize() override {
    std::printf("\nThe check's own time beside the generation of the program\n");
    std::printf("%8s %16s %11s %16s\n", "holes", "Generation [s]", "Check [s]", "Check/Generation");
    for (const auto& [holes, kinds] : seconds_) {
      const auto unchecked = kinds.find("Unchecked");
      const auto checked = kinds.find("Checked");
      if (unchecked != kinds.end() && checked != kinds.end()) {
        const double check = checked->second - unchecked->second;
        std::printf("%8d %16.3f %11.3f %15.2fx\n", holes, unchecked->second, check,
                    check / unchecked->second);
      }
    }
  }

  std::map<int, std::map<std::string, double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  // The run reads its tool library below APPDATA; a run must not touch the real one.
  ::setenv("APPDATA", dataFolder().c_str(), 1);
  const auto libraries = dataFolder() / "Autodesk" / "CAM360" / "libraries" / "Local";
  std::filesystem::create_directories(libraries);
  std::filesystem::copy_file(VANTOR_EXAMPLE_TOOLS, libraries / "tools.json",
                             std::filesystem::copy_options::overwrite_existing);
  ShareReporter reporter;
  return import_bench::runBenchmarks(argc, argv, dataFolder(), reporter);
}
