// How STEP import grows with the part, beside OpenCASCADE's bare read:
//   Plate/holes:N          host::occt::importStep of a drilled plate (1,000, 5,000 and 10,000
//                          through holes, wall time); the table after the runs gives the time
//                          per hole
//   Assembly/workers:W     importStep of an assembly of 36 distinct drilled plates placed 4
//                          times each (144 occurrences), healing on W threads (wall time)
//   BareAssembly, BarePlate/holes:1000
//                          OpenCASCADE alone: STEPControl_Reader ReadFile + TransferRoots +
//                          OneShape (its own healing compares every wire of a face with every
//                          other, so larger plates take minutes and are left out)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>
#include <gp_Trsf.hxx>

#include "host/occt/assembly_builder.h"
#include "host/occt/import_workers.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "import_bench_support.h"

namespace {

std::filesystem::path& dataFolder() {
  static std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                        ("bench_import_scaling_" + std::to_string(::getpid()));
  return folder;
}

constexpr double kPitch = 10.0;

// A square grid of 5 mm through holes at a 10 mm pitch in a 10 mm plate.
host::occt::PartBuilder drilledPlate(int holes, double diameter = 5.0) {
  const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
  host::occt::PartBuilder builder;
  builder.plate(side * kPitch + kPitch, side * kPitch + kPitch, 10.0);
  for (int i = 0; i < holes; ++i) {
    builder.throughHole(kPitch + (i % side) * kPitch, kPitch + (i / side) * kPitch, diameter);
  }
  return builder;
}

// Written the first time a benchmark asks for it (outside the timing).
template <class Write>
std::filesystem::path dataFile(const std::string& name, const Write& write) {
  static std::map<std::string, std::filesystem::path> written;
  if (const auto known = written.find(name); known != written.end()) {
    return known->second;
  }
  const std::filesystem::path file = dataFolder() / (name + ".stp");
  std::cerr << "writing " << name << "..." << std::endl;
  write(file);
  return written.emplace(name, file).first->second;
}

std::filesystem::path plateFile(int holes) {
  return dataFile("plate_" + std::to_string(holes), [holes](const std::filesystem::path& file) {
    drilledPlate(holes).exportStep(file);
  });
}

// 36 distinct plates (each with its own number and size of holes), each placed 4 times.
std::filesystem::path assemblyFile() {
  return dataFile("assembly_36x4", [](const std::filesystem::path& file) {
    host::occt::AssemblyBuilder assembly;
    for (int part = 0; part < 36; ++part) {
      std::vector<gp_Trsf> placements(4);
      for (int copy = 0; copy < 4; ++copy) {
        placements[copy].SetTranslation(gp_Vec(part * 200.0, copy * 200.0, 0.0));
      }
      assembly.part("Plate" + std::to_string(part + 1),
                    drilledPlate(40 + part, 4.0 + 0.05 * part).shape(), placements);
    }
    assembly.exportStep(file);
  });
}

void Plate(benchmark::State& state) {
  const std::filesystem::path file = plateFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    host::occt::ImportedModel model = host::occt::importStep(file);
    benchmark::DoNotOptimize(model.models.data());
  }
  state.counters["holes"] = static_cast<double>(state.range(0));
}

void Assembly(benchmark::State& state) {
  const std::filesystem::path file = assemblyFile();
  host::occt::setStepImportWorkers(static_cast<unsigned>(state.range(0)));
  std::size_t models = 0;
  for (auto _ : state) {
    host::occt::ImportedModel model = host::occt::importStep(file);
    models = model.models.size();
  }
  host::occt::setStepImportWorkers(0);
  state.counters["occurrences"] = static_cast<double>(models);
}

void BarePlate(benchmark::State& state) {
  import_bench::bareRead(state, plateFile(static_cast<int>(state.range(0))));
}

void BareAssembly(benchmark::State& state) {
  import_bench::bareRead(state, assemblyFile());
}

// Wall time: the import translates in a child process, whose CPU time this process does not see.
BENCHMARK(Plate)
    ->ArgName("holes")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BarePlate)->ArgName("holes")->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Assembly)->ArgName("workers")->Arg(1)->Arg(4)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BareAssembly)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The console report, followed by the import time per hole of each plate and the assembly's
// speed-up from its workers.
class ScalingReporter : public import_bench::SummaryReporter {
 private:
  void take(const Run& run) override {
    const std::string name = run.benchmark_name();
    const auto number = [&name](const std::string& key) {
      const auto at = name.find(key);
      return at == std::string::npos ? 0 : std::stoi(name.substr(at + key.size()));
    };
    if (name.rfind("Plate/", 0) == 0) {
      secondsByHoles_[number("holes:")] = run.GetAdjustedRealTime() / 1000.0;
    } else if (name.rfind("Assembly/", 0) == 0) {
      wallSecondsByWorkers_[number("workers:")] = run.GetAdjustedRealTime() / 1000.0;
    }
  }

  void summarize() override {
    if (!secondsByHoles_.empty()) {
      std::printf("\nPlate import, wall time per hole (flat when the import is linear)\n");
      std::printf("%8s %12s %14s %14s\n", "holes", "import [s]", "per hole [ms]", "vs smallest");
      const auto& [fewest, fewestSeconds] = *secondsByHoles_.begin();
      for (const auto& [holes, seconds] : secondsByHoles_) {
        std::printf("%8d %12.3f %14.4f %13.2fx\n", holes, seconds, seconds * 1000.0 / holes,
                    seconds / fewestSeconds);
      }
      std::printf("(%d holes is the base; a linear import gives the ratio of the hole counts)\n",
                  fewest);
    }
    const auto one = wallSecondsByWorkers_.find(1);
    for (const auto& [workers, seconds] : wallSecondsByWorkers_) {
      if (one != wallSecondsByWorkers_.end() && workers != 1) {
        std::printf("\nAssembly import on %u workers: %.3f s wall, %.0f%% less than on one\n",
                    workers, seconds, 100.0 * (1.0 - seconds / one->second));
      }
    }
  }

  std::map<int, double> secondsByHoles_;
  std::map<unsigned, double> wallSecondsByWorkers_;
};

}  // namespace

int main(int argc, char** argv) {
  ScalingReporter reporter;
  return import_bench::runBenchmarks(argc, argv, dataFolder(), reporter);
}
