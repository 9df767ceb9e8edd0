#pragma once

// What the import benchmarks share: a console report followed by a summary table of their own,
// a main that keeps their generated STEP files in a folder of their own meanwhile, and
// OpenCASCADE's own read of a file, the floor an import stands on.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

namespace import_bench {

// The console report, then a summary: `take` sees each run that stands for a measurement (a run
// of its own, or the median of --benchmark_repetitions, which comes after them; the other
// aggregates are not times of a run), `summarize` prints the summary after the report.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal, so that a report written to a file stays plain text.
  SummaryReporter() : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median") {
        take(run);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    summarize();
  }

 protected:
  virtual void take(const Run& run) = 0;
  virtual void summarize() = 0;
};

// Runs the benchmarks asked for with `reporter`, with `dataFolder` made first and removed after.
inline int runBenchmarks(int argc, char** argv, const std::filesystem::path& dataFolder,
                         SummaryReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  std::filesystem::create_directories(dataFolder);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(dataFolder);
  return 0;
}

// OpenCASCADE's read of `path` per iteration: the file read and its roots transferred into one
// shape, with whatever healing the reader is set to do.
inline void bareRead(benchmark::State& state, const std::filesystem::path& path) {
  const std::string file = path.string();
  for (auto _ : state) {
    STEPControl_Reader reader;
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) {
      state.SkipWithError("OpenCASCADE could not read the file");
      break;
    }
    reader.TransferRoots();
    TopoDS_Shape shape = reader.OneShape();
    benchmark::DoNotOptimize(shape);
  }
}

}  // namespace import_bench
