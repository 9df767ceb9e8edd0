#pragma once

// `vantor make` as a person runs it: the built program, a temporary folder with its own
// APPDATA, part files built for the test and tool libraries written in the host's format.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/occt/part_builder.h"
#include "run_program.h"
#include "tool_library_writer.h"

namespace vantor::testing {

inline const std::filesystem::path kVantorProgram = VANTOR_TEST_CLI;
inline const std::string kMaterial = "AL6061 (Al-Mg-Si)";

inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::size_t lines_in(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class MakeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    scratch_ = std::filesystem::temp_directory_path() /
               ("vantor_make_test_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(appdata());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  std::filesystem::path appdata() const { return scratch_ / "appdata"; }

  ProgramRun vantor(const std::vector<std::string>& arguments,
                    const RunConditions& conditions = {}) {
    return run_program(kVantorProgram, arguments,
                       {{"APPDATA", appdata().string()}, {"VANTOR_ADDIN_DIR", std::nullopt}},
                       conditions);
  }

  // `vantor make PART --library LIBRARY --material AL6061 --drilling` and `more`.
  ProgramRun make(const std::filesystem::path& part, const std::string& library,
                  const std::vector<std::string>& more, const RunConditions& conditions = {}) {
    std::vector<std::string> arguments{"make",       part.string(), "--library", library,
                                       "--material", kMaterial,     "--drilling"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return vantor(arguments, conditions);
  }

  // A 10 mm plate with two 6.8 mm through holes, as a STEP file in the test's folder.
  std::filesystem::path two_hole_plate() {
    const auto part = scratch_ / "plate.step";
    host::occt::PartBuilder()
        .plate(60.0, 40.0, 10.0)
        .throughHole(15.0, 20.0, 6.8)
        .throughHole(45.0, 20.0, 6.8)
        .exportStep(part);
    return part;
  }

  // The names of the files in a folder, the folder's own dot files included.
  static std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path scratch_;
};

}  // namespace vantor::testing
