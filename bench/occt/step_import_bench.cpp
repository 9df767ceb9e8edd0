// STEP import of drilled plates (100, 1,000 and 5,000 through holes), three ways:
//   Import/holes:N    host::occt::importStep: XCAF read with its own shape healing (see
//                     step_healing.h), placements, same-domain merge, bodies; in a child
//                     process that hands the shapes back
//   ImportInProcess/holes:N  the same translation in this process, unguarded
//   BareRead/holes:N  OpenCASCADE alone: STEPControl_Reader ReadFile + TransferRoots + OneShape
//   FirstWalk/holes:N every face's geometry and edges and every edge's geometry and faces of a
//                     freshly imported body, as the hole analysis walks it
// After the runs a table gives Import / BareRead (CPU time) per size: the cost of our own layer,
// and Import / ImportInProcess: the cost of translating in a child process. The two imports'
// times are CPU time of this process plus its children (manual time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "host/api/fusion/brep.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "import_bench_support.h"

namespace {

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_step_import_" + std::to_string(::getpid()));
  return folder;
}

// A square grid of 5 mm through holes at a 10 mm pitch in a 10 mm plate.
void writePlate(int holes, const std::filesystem::path& file) {
  const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
  constexpr double kPitch = 10.0;
  host::occt::PartBuilder builder;
  builder.plate(side * kPitch + kPitch, side * kPitch + kPitch, 10.0);
  for (int i = 0; i < holes; ++i) {
    builder.throughHole(kPitch + (i % side) * kPitch, kPitch + (i / side) * kPitch, 5.0);
  }
  builder.exportStep(file);
}

// The plate's file, written the first time a benchmark asks for it (outside the timing), so
// that a filtered run does not wait for plates it does not read.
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

// CPU seconds used so far by this process and by its children that have ended: importStep
// translates in a child process, whose time the benchmark's own CPU clock does not see.
double cpuSecondsWithChildren() {
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; };
  rusage self{};
  rusage children{};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
         seconds(children.ru_stime);
}

template <class ImportFunction>
void timeImports(benchmark::State& state, ImportFunction import) {
  const std::filesystem::path file = plateFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const double start = cpuSecondsWithChildren();
    host::occt::ImportedModel model = import(file);
    benchmark::DoNotOptimize(model.models.data());
    state.SetIterationTime(cpuSecondsWithChildren() - start);
  }
}

void Import(benchmark::State& state) {
  timeImports(state,
              [](const std::filesystem::path& file) { return host::occt::importStep(file); });
}

void ImportInProcess(benchmark::State& state) {
  timeImports(state, [](const std::filesystem::path& file) {
    return host::occt::importStepInProcess(file);
  });
}

void BareRead(benchmark::State& state) {
  import_bench::bareRead(state, plateFile(static_cast<int>(state.range(0))));
}

std::size_t walk(const host::core::Ptr<host::fusion::BRepBody>& body) {
  std::size_t visits = 0;
  for (const auto& face : body->faces()) {
    benchmark::DoNotOptimize(face->geometry());
    for (const auto& edge : face->edges()) {
      benchmark::DoNotOptimize(edge->geometry());
      visits += edge->faces().count();
    }
  }
  return visits;
}

void FirstWalk(benchmark::State& state) {
  const std::filesystem::path file = plateFile(static_cast<int>(state.range(0)));
  std::size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto body = host::fusion::BRepBody::cast(host::occt::importStep(file).models.at(0));
    faces = body->faces().count();
    state.ResumeTiming();
    benchmark::DoNotOptimize(walk(body));
  }
  state.counters["faces"] = static_cast<double>(faces);
}

// Large plates take minutes in OpenCASCADE's own healing; one run each is enough to compare.
void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->ArgName("holes");
}

void manualSizes(benchmark::internal::Benchmark* benchmark) {
  sizes(benchmark);
  benchmark->UseManualTime();
}

BENCHMARK(Import)->Apply(manualSizes)->Arg(100)->Iterations(5);
BENCHMARK(ImportInProcess)->Apply(manualSizes)->Arg(100)->Iterations(5);
BENCHMARK(BareRead)->Apply(sizes)->Arg(100)->Iterations(5);
BENCHMARK(FirstWalk)->Apply(sizes)->Arg(100)->Iterations(5);
BENCHMARK(Import)->Apply(manualSizes)->Arg(1000)->Iterations(1);
BENCHMARK(ImportInProcess)->Apply(manualSizes)->Arg(1000)->Iterations(1);
BENCHMARK(BareRead)->Apply(sizes)->Arg(1000)->Iterations(1);
BENCHMARK(FirstWalk)->Apply(sizes)->Arg(1000)->Iterations(1);
BENCHMARK(Import)->Apply(manualSizes)->Arg(5000)->Iterations(1);
BENCHMARK(ImportInProcess)->Apply(manualSizes)->Arg(5000)->Iterations(1);
BENCHMARK(BareRead)->Apply(sizes)->Arg(5000)->Iterations(1);
BENCHMARK(FirstWalk)->Apply(sizes)->Arg(5000)->Iterations(1);

// The console report, followed by the Import / BareRead ratio per plate.
class RatioReporter : public import_bench::SummaryReporter {
 private:
  void take(const Run& run) override {
    const std::string name = run.benchmark_name();
    // "Import/holes:100/iterations:5": kind, then size.
    const auto slash = name.find('/');
    const auto sizeEnd = name.find('/', slash + 1);
    const std::string kind = name.substr(0, slash);
    const std::string size = name.substr(slash + 1, sizeEnd - slash - 1);
    // The imports' manual time is CPU time with the child process's.
    const bool manual = kind == "Import" || kind == "ImportInProcess";
    seconds_[size][kind] = (manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) / 1000.0;
  }

  void summarize() override {
    std::printf("\nCPU time per import (the machine is shared, so CPU time, not wall time)\n");
    std::printf("%-12s %14s %14s %16s %16s\n", "plate", "Import [s]", "BareRead [s]",
                "Import/BareRead", "Import/InProcess");
    for (const auto& [size, kinds] : seconds_) {
      const auto import = kinds.find("Import");
      const auto bare = kinds.find("BareRead");
      const auto inProcess = kinds.find("ImportInProcess");
      if (import == kinds.end() || bare == kinds.end() || inProcess == kinds.end()) {
        continue;
      }
      std::printf("%-12s %14.3f %14.3f %16.2f %16.2f\n", size.c_str(), import->second, bare->second,
                  import->second / bare->second, import->second / inProcess->second);
    }
  }

  std::map<std::string, std::map<std::string, double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  return import_bench::runBenchmarks(argc, argv, dataFolder(), reporter);
}
