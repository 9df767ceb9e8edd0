// The drilling creator on plates of 100, 1,000 and 3,000 ø8 holes, each a fresh body in a new
// document, so that every run pays for the host's faces and for the room the creator measures
// under each hole's bottom:
//   through      through holes: the bottom opens onto the underside, no ray is cast
//   blind_thick  10 mm deep in a 20 mm plate: rays find the floor, the tip fits
//   blind_thin   9.5 mm deep in a 10 mm plate: rays reach the far side, every tip is stopped
// The time per hole (counter "time_per_hole", seconds) should stay flat as the plate grows.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/api/adsk.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "tool_library_writer.h"
#include "vantor/holes/hole_analysis.h"
#include "vantor/operations/operations.h"

namespace {

using host::core::Ptr;

constexpr double kPitchMm = 12.0;
constexpr int kColumns = 50;

enum class Kind { Through, BlindThick, BlindThin };

// The host, an APPDATA of the benchmark's own with a library of one 8 mm drill, and the
// library as the add-in opens it.
struct Shop {
  Shop() {
    std::random_device random;
    appdata = std::filesystem::temp_directory_path() /
              ("vantor_bench_drilling_" + std::to_string(random()));
    setenv("APPDATA", appdata.c_str(), 1);
    vantor::testing::writeToolLibrary(appdata, "Drills.json", {vantor::testing::drill(8)});
    library = host::cam::CAMManager::get()->libraryManager()->toolLibraries()->toolLibraryAtURL(
        host::core::URL::create("toollibraryroot://Local/Drills.json"));
    if (!library) {
      throw std::runtime_error("the benchmark's library did not open");
    }
  }
  ~Shop() {
    std::error_code ignored;
    std::filesystem::remove_all(appdata, ignored);
  }

  host::sim::SimHost host;
  std::filesystem::path appdata;
  Ptr<host::cam::ToolLibrary> library;
};

Shop& shop() {
  static Shop made;
  return made;
}

const TopoDS_Shape& plate(Kind kind, int holes) {
  static std::map<std::pair<Kind, int>, TopoDS_Shape> made;
  if (const auto found = made.find({kind, holes}); found != made.end()) {
    return found->second;
  }
  const int columns = holes < kColumns ? holes : kColumns;
  const int rows = (holes + columns - 1) / columns;
  host::occt::PartBuilder part;
  part.plate(kPitchMm * columns, kPitchMm * rows, kind == Kind::BlindThick ? 20 : 10);
  for (int i = 0; i < holes; ++i) {
    const double x = kPitchMm * (i % columns + 0.5);
    const double y = kPitchMm * (i / columns + 0.5);
    if (kind == Kind::Through) {
      part.throughHole(x, y, 8);
    } else {
      part.blindHole(x, y, 8, kind == Kind::BlindThick ? 10 : 9.5);
    }
  }
  return made.emplace(std::make_pair(kind, holes), host::occt::shapeOf(part.body("Plate")))
      .first->second;
}

void drilling(benchmark::State& state, Kind kind) {
  const int holes = static_cast<int>(state.range(0));
  Shop& here = shop();
  const TopoDS_Shape& shape = plate(kind, holes);
  std::size_t operations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto body = host::occt::makeBody(shape, "Plate");
    const auto setup = here.host.openDocument("Plate", {body})->addSetup("Setup1", {body});
    const auto records = vantor::_helper_analyze_all_holes(setup, setup->models(), {0, 0, 1},
                                                           host::core::Matrix3D::create(),
                                                           here.host.userInterface());
    if (!records || records->size() != static_cast<std::size_t>(holes)) {
      state.SkipWithError("the analysis did not find every hole");
      return;
    }
    state.ResumeTiming();
    operations = vantor::_helper_create_drilling_ops(*records, setup, here.library, {},
                                                     here.host.userInterface(), setup->operations())
                     .count();
  }
  state.counters["holes"] = holes;
  state.counters["operations"] = static_cast<double>(operations);
  state.counters["time_per_hole"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * holes,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(holes);
}

void through(benchmark::State& state) {
  drilling(state, Kind::Through);
}
void blind_thick(benchmark::State& state) {
  drilling(state, Kind::BlindThick);
}
void blind_thin(benchmark::State& state) {
  drilling(state, Kind::BlindThin);
}

}  // namespace

BENCHMARK(through)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(blind_thick)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(blind_thin)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
