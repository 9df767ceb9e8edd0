// Loading, merging and saving a user material file of many materials. Every step should grow
// linearly with the number of materials: a file of 64,000 materials once took 24 s to list,
// because every member of the file was looked up among all members read before it.
//
// Each run writes its file into a fresh folder given as APPDATA, so nothing of the user's own
// data is touched.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "materials/material_db.h"
#include "user_file_location.h"

namespace {

namespace fs = std::filesystem;
using materials::Table;

// A record as the editor writes it, under a name that sorts like a person's names would.
Table user_table(int count) {
  const Table record = Table::parse(
      R"({"Drilling": {"Vc": 90.0, "fn_tiers": [[2.0, 0.03], [6.0, 0.09], [10.0, 0.14]]},)"
      R"( "Tapping": {"Vc": 18.0, "fn_is_pitch": true}, "Milling": {"Vc": 150.0, "fz": 0.06}})");
  Table table = Table::object();
  auto& members = table.get_ref<Table::object_t&>();
  members.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Appended directly: building the input must not itself be the quadratic part.
    members.emplace_back("Material " + std::to_string(i), record);
  }
  return table;
}

// A fresh APPDATA holding a user file with `count` materials, removed afterwards.
class UserFileFolder {
 public:
  explicit UserFileFolder(int count) {
    std::string pattern = (fs::temp_directory_path() / "bench_user_materials-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    ::setenv("APPDATA", path_.c_str(), 1);
    materials::detail::relocate_for_tests({});
    const auto [saved, message] = materials::save_user_material_db(user_table(count));
    if (!saved) {
      throw std::runtime_error(message);
    }
  }
  ~UserFileFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path path_;
};

void BM_LoadUserTable(benchmark::State& state) {
  const UserFileFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(materials::load_user_material_db());
  }
  state.SetComplexityN(state.range(0));
}

void BM_MergeWithBuiltins(benchmark::State& state) {
  const UserFileFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(materials::get_merged_material_db());
  }
  state.SetComplexityN(state.range(0));
}

// One edit as the editor makes it: read the file, change one material, write it all back.
void BM_ReadModifySave(benchmark::State& state) {
  const UserFileFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Table table = materials::load_user_material_db();
    table["Material 0"]["Milling"]["fz"] = 0.07;
    benchmark::DoNotOptimize(materials::save_user_material_db(table));
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LoadUserTable)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_MergeWithBuiltins)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ReadModifySave)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
