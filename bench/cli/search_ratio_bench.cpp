// A whole `vantor search` beside OpenCASCADE's bare read of the same file, the floor that any
// import stands on, on plates with 100, 1,000 and 10,000 holes of four kinds (through, blind,
// counterbore, tap-drill size), wall time:
//   BareRead/holes:N         STEPControl_Reader ReadFile + TransferRoots + OneShape with the
//                            reader's shape healing switched off, in this process, again and
//                            again: its memory and caches are warm from the run before
//   BareReadProcess/holes:N  the same read once in a fresh process (this program started again
//                            with --bare-read-process FILE) spawned and waited for: what a
//                            command that reads the file faces, process start and cold memory
//   Search/holes:N           `vantor search PLATE` spawned and waited for: process start, import
//                            (in a child process), add-in, analysis, report
// The table after the runs gives Search against both reads per plate. The machine is shared:
// run with --benchmark_repetitions=N to have the table take the medians.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <XSAlgo.hxx>
#include <XSAlgo_AlgoContainer.hxx>

#include "../occt/import_bench_support.h"
#include "host/occt/part_builder.h"
#include "run_quietly.h"

namespace {

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_search_ratio_" + std::to_string(::getpid()));
  return folder;
}

// A square grid at a 12 mm pitch in a 10 mm plate; hole i is of kind i % 4.
void writePlate(int holes, const std::filesystem::path& file) {
  const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
  constexpr double kPitch = 12.0;
  host::occt::PartBuilder builder;
  builder.plate(side * kPitch + kPitch, side * kPitch + kPitch, 10.0);
  for (int i = 0; i < holes; ++i) {
    const double x = kPitch + (i % side) * kPitch;
    const double y = kPitch + (i / side) * kPitch;
    switch (i % 4) {
      case 0:
        builder.throughHole(x, y, 5.0);
        break;
      case 1:
        builder.blindHole(x, y, 6.0, 5.0);
        break;
      case 2:
        builder.counterbore(x, y, 10.0, 4.0, 5.5);
        break;
      default:
        builder.throughHole(x, y, 5.035);  // M6 tap drill
    }
  }
  builder.exportStep(file);
}

std::filesystem::path plateFile(int holes) {
  static std::map<int, std::filesystem::path> written;
  if (const auto known = written.find(holes); known != written.end()) {
    return known->second;
  }
  const std::filesystem::path file = dataFolder() / ("plate_" + std::to_string(holes) + ".stp");
  std::cerr << "writing the plate with " << holes << " holes..." << std::endl;
  writePlate(holes, file);
  return written.emplace(holes, file).first->second;
}

// The reader's healing step, switched off: shapes come out as translated.
class NoHealing final : public XSAlgo_AlgoContainer {
 public:
  TopoDS_Shape ProcessShape(const TopoDS_Shape& shape, const Standard_Real, const Standard_Real,
                            const Standard_CString, const Standard_CString,
                            Handle(Standard_Transient) &, const Message_ProgressRange&,
                            const Standard_Boolean) const override {
    return shape;
  }
};

void BareRead(benchmark::State& state) {
  const std::filesystem::path file = plateFile(static_cast<int>(state.range(0)));
  XSAlgo::Init();
  const Handle(XSAlgo_AlgoContainer) healing = XSAlgo::AlgoContainer();
  XSAlgo::SetAlgoContainer(new NoHealing);
  import_bench::bareRead(state, file);
  XSAlgo::SetAlgoContainer(healing);
}

// The bare read once, in a process of its own: `file` read as BareRead reads it, then the
// process ends without taking the reader apart, as a command would.
[[noreturn]] void bareReadProcess(const char* file) {
  XSAlgo::Init();
  XSAlgo::SetAlgoContainer(new NoHealing);
  auto* const reader = new STEPControl_Reader;
  const bool read = reader->ReadFile(file) == IFSelect_RetDone;
  if (read) {
    reader->TransferRoots();
    TopoDS_Shape shape = reader->OneShape();
    benchmark::DoNotOptimize(shape);
  }
  ::_exit(read ? 0 : 1);
}

void BareReadProcess(benchmark::State& state) {
  const std::string file = plateFile(static_cast<int>(state.range(0))).string();
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  for (auto _ : state) {
    if (error || !cli_bench::runQuietly({self, "--bare-read-process", file})) {
      state.SkipWithError("the bare read in a process of its own failed");
      break;
    }
  }
}

void Search(benchmark::State& state) {
  const std::string file = plateFile(static_cast<int>(state.range(0))).string();
  for (auto _ : state) {
    if (!cli_bench::runQuietly({VANTOR_PROGRAM, "search", file})) {
      state.SkipWithError("vantor search failed");
      break;
    }
  }
}

void plates(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("holes")->UseRealTime()->Unit(benchmark::kMillisecond);
}

// Interleaved per plate, so that both of a pair see the same load on the machine.
BENCHMARK(BareRead)->Apply(plates)->Arg(100)->Iterations(10);
BENCHMARK(BareReadProcess)->Apply(plates)->Arg(100)->Iterations(10);
BENCHMARK(Search)->Apply(plates)->Arg(100)->Iterations(10);
BENCHMARK(BareRead)->Apply(plates)->Arg(1000)->Iterations(3);
BENCHMARK(BareReadProcess)->Apply(plates)->Arg(1000)->Iterations(3);
BENCHMARK(Search)->Apply(plates)->Arg(1000)->Iterations(3);
BENCHMARK(BareRead)->Apply(plates)->Arg(10000)->Iterations(1);
BENCHMARK(BareReadProcess)->Apply(plates)->Arg(10000)->Iterations(1);
BENCHMARK(Search)->Apply(plates)->Arg(10000)->Iterations(1);

class RatioReporter : public import_bench::SummaryReporter {
 private:
  void take(const Run& run) override {
    const std::string name = run.benchmark_name();
    const auto slash = name.find('/');
    const auto colon = name.find(':', slash);
    const int holes = std::atoi(name.c_str() + colon + 1);
    seconds_[holes][name.substr(0, slash)] = run.GetAdjustedRealTime() / 1000.0;
  }

  void summarize() override {
    std::printf(
        "\nWall time of a whole search beside OpenCASCADE's bare read (no healing), warm "
        "in this process and once in a fresh process\n");
    std::printf("%8s %13s %13s %11s %17s %17s\n", "holes", "BareRead [s]", "Process [s]",
                "Search [s]", "Search/BareRead", "Search/Process");
    for (const auto& [holes, kinds] : seconds_) {
      const auto bare = kinds.find("BareRead");
      const auto process = kinds.find("BareReadProcess");
      const auto search = kinds.find("Search");
      if (bare == kinds.end() || process == kinds.end() || search == kinds.end()) {
        continue;
      }
      std::printf("%8d %13.3f %13.3f %11.3f %16.2fx %16.2fx\n", holes, bare->second,
                  process->second, search->second, search->second / bare->second,
                  search->second / process->second);
    }
  }

  std::map<int, std::map<std::string, double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-read-process") == 0) {
    bareReadProcess(argv[2]);
  }
  // The add-in keeps its user files below APPDATA; a run must not touch the real ones.
  ::setenv("APPDATA", dataFolder().c_str(), 1);
  RatioReporter reporter;
  return import_bench::runBenchmarks(argc, argv, dataFolder(), reporter);
}
