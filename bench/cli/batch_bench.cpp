// `vantor batch` over a folder of 40 generated plates (drilling and tapping), one part at a
// time and as many at a time as the machine has cores, wall time of the whole batch process:
//   Batch/jobs:1   one part after the other
//   Batch/jobs:N   N parts at once (N = the cores)
// Counters: parts/s, and the processor time the parts' processes took per part (user + system,
// cpu_s/part) and on average at once (cores_busy): when the parallel batch takes more processor
// time per part, the parts got in each other's way (memory, disk); when it keeps fewer cores
// busy than it runs jobs, the machine had fewer to give (or the parts waited on the disk).
// After the runs it prints how many times faster the parallel batch is; the ideal is N.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/occt/part_builder.h"
#include "run_quietly.h"

namespace {

constexpr int PART_COUNT = 40;

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_batch_" + std::to_string(::getpid()));
  return folder;
}

std::filesystem::path partsFolder() {
  return dataFolder() / "parts";
}

// Plate `index`: a 6 x 5 grid of 30 holes (through, blind, counterbored and tapped M6 and M8,
// in turn), the kinds shifted by the index so that no two plates are the same file.
void writePlate(int index, const std::filesystem::path& file) {
  constexpr int COLUMNS = 6;
  constexpr int ROWS = 5;
  constexpr double PITCH = 20.0;
  host::occt::PartBuilder builder;
  builder.plate(COLUMNS * PITCH + 10.0, ROWS * PITCH + 10.0, 12.0);
  for (int hole = 0; hole < COLUMNS * ROWS; ++hole) {
    const double x = 15.0 + (hole % COLUMNS) * PITCH;
    const double y = 15.0 + (hole / COLUMNS) * PITCH;
    switch ((hole + index) % 5) {
      case 0:
        builder.throughHole(x, y, 6.6);
        break;
      case 1:
        builder.blindHole(x, y, 8.0, 8.0);
        break;
      case 2:
        builder.counterbore(x, y, 11.0, 6.5, 6.6);
        break;
      case 3:
        builder.blindHole(x, y, 5.035, 10.0);  // M6 tap drill
        break;
      default:
        builder.throughHole(x, y, 6.83);  // M8 tap drill
        break;
    }
  }
  builder.exportStep(file);
}

// Processor seconds (user + system) of the waited-for child processes so far.
double childProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

unsigned cores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

// Wall seconds of one batch per job count, the fastest run's (the least disturbed by other
// work on the machine).
std::map<unsigned, double>& batchSeconds() {
  static std::map<unsigned, double> seconds;
  return seconds;
}

void Batch(benchmark::State& state) {
  const auto jobs = static_cast<unsigned>(state.range(0));
  const std::filesystem::path out = dataFolder() / ("out_" + std::to_string(jobs));
  double wall = 0.0;
  double processor = 0.0;
  for (auto _ : state) {
    // A fresh output folder each time: a batch skips the parts it has already made.
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double processorBefore = childProcessorSeconds();
    const bool ran =
        cli_bench::runQuietly({VANTOR_PROGRAM, "batch", partsFolder().string(), "--library",
                               "tools.json", "--material", "AL6061 (Al-Mg-Si)", "--drilling",
                               "--tapping", "--out", out.string(), "--jobs", std::to_string(jobs)});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto fastest = batchSeconds().try_emplace(jobs, seconds).first;
    fastest->second = std::min(fastest->second, seconds);
    wall += seconds;
    processor += childProcessorSeconds() - processorBefore;
    if (!ran) {
      state.SkipWithError("the batch did not make every part");
      break;
    }
  }
  state.counters["parts/s"] = benchmark::Counter(
      PART_COUNT * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (wall > 0.0) {
    state.counters["cpu_s/part"] =
        processor / (PART_COUNT * static_cast<double>(state.iterations()));
    state.counters["cores_busy"] = processor / wall;
  }
}

BENCHMARK(Batch)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(static_cast<int>(cores()))
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  std::filesystem::create_directories(partsFolder());
  for (int i = 0; i < PART_COUNT; ++i) {
    writePlate(i, partsFolder() / ("plate_" + std::to_string(i) + ".stp"));
  }
  // The parts' runs read the tool library below APPDATA; the real one stays untouched.
  const auto libraries = dataFolder() / "Autodesk" / "CAM360" / "libraries" / "Local";
  std::filesystem::create_directories(libraries);
  std::filesystem::copy_file(VANTOR_EXAMPLE_TOOLS, libraries / "tools.json");
  ::setenv("APPDATA", dataFolder().c_str(), 1);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto& seconds = batchSeconds();
  const auto one = seconds.find(1);
  const auto all = seconds.find(cores());
  if (one != seconds.end() && all != seconds.end() && all->first > 1 && all->second > 0.0) {
    std::printf(
        "Batch of %d parts, fastest runs: %.1f s on 1 job, %.1f s on %u jobs: %.2f times "
        "faster (ideal %u)\n",
        PART_COUNT, one->second, all->second, all->first, one->second / all->second, all->first);
  }
  std::filesystem::remove_all(dataFolder());
  return 0;
}
