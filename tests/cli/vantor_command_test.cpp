// The `vantor` command as a person runs it from a shell: the built program, a temporary
// APPDATA, real part files on disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "host/occt/part_builder.h"
#include "run_program.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
const std::filesystem::path kAddinFolder = VANTOR_TEST_ADDIN_DIR;
const std::filesystem::path kDemoPart = VANTOR_TEST_DEMO_PART;
const std::filesystem::path kDemoReport = VANTOR_TEST_DEMO_REPORT;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class VantorCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    scratch_ = std::filesystem::temp_directory_path() /
               ("vantor_cli_test_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(scratch_ / "appdata");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  // Runs vantor with its own APPDATA and no add-in folder from the environment.
  ProgramRun vantor(const std::vector<std::string>& arguments,
                    EnvironmentChanges environment = {}) {
    environment.try_emplace("APPDATA", (scratch_ / "appdata").string());
    environment.try_emplace("VANTOR_ADDIN_DIR", std::nullopt);
    return run_program(kVantor, arguments, environment);
  }

  std::filesystem::path write_file(const std::string& name, const std::string& content) {
    const auto path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // A copy of the add-in folder without the material library, still named as the host expects.
  std::filesystem::path addin_without_materials() {
    const auto copy = scratch_ / "copy" / kAddinFolder.filename();
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy(kAddinFolder, copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "libmaterials.so");
    return copy;
  }

  std::filesystem::path scratch_;
};

TEST_F(VantorCommandTest, DemoPrintsTheReportOfTheExamplePart) {
  const ProgramRun run = vantor({"demo"});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, read_file(kDemoReport));
  EXPECT_EQ(run.err, "");
}

TEST_F(VantorCommandTest, SearchWithTheToolComingFromBelowSeesTheOtherSideOfThePart) {
  const ProgramRun run = vantor({"search", kDemoPart.string(), "--z-axis", "0,0,-1"});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("Hole Searcher Results (Setup: Setup1)\n"));
  // The blind holes and the tapped M6 open at the top only; the hole from below now opens.
  EXPECT_THAT(run.out, Not(HasSubstr("M6x1.0")));
  EXPECT_THAT(run.out, HasSubstr("Simple Hole: ø8.000 mm : 1 hole(s)"));
}

TEST_F(VantorCommandTest, SearchOnAPartWithoutHolesSaysSo) {
  const auto part = scratch_ / "plain plate.step";
  host::occt::PartBuilder().plate(50.0, 30.0, 8.0).exportStep(part);

  const ProgramRun run = vantor({"search", part.string()});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Hole Searcher Results (Setup: Setup1)\nNo accessible holes found...\n");
}

// A part file that cannot be used: one line naming the file, exit 2, nothing on stdout.
TEST_F(VantorCommandTest, UnusablePartFilesGiveOneClearLine) {
  const std::string demo = read_file(kDemoPart);
  const std::vector<std::filesystem::path> parts{
      scratch_ / "missing.step",
      write_file("notes.step", "These are not the parts you are looking for.\n"),
      write_file("truncated.step", demo.substr(0, demo.size() / 3)),
  };
  for (const auto& part : parts) {
    SCOPED_TRACE(part.filename());
    const ProgramRun run = vantor({"search", part.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(line_count(run.err), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr(part.string()));
  }
}

TEST_F(VantorCommandTest, BadUsageExitsWithTwo) {
  const std::vector<std::vector<std::string>> usages{
      {},
      {"search"},
      {"frobnicate"},
      {"search", kDemoPart.string(), "--z-axis", "1,2"},
      {"search", kDemoPart.string(), "--x-axis", "0,0,0"},
      {"search", kDemoPart.string(), "--origin", "1,2,mm"},
      // so far away that coordinates lose all precision (once a report of phantom holes)
      {"search", kDemoPart.string(), "--origin", "1e300,0,0"},
      {"search", kDemoPart.string(), "--origin", "0,-2e10,0"},
      {"search", kDemoPart.string(), "--z-axis", "0,0,1", "--x-axis", "0,0,1"},
      {"--addin", (scratch_ / "no such folder").string(), "demo"},
  };
  for (const auto& arguments : usages) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProgramRun run = vantor(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, Not(IsEmpty()));
  }
}

TEST_F(VantorCommandTest, EverySubcommandHasHelp) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"search", "--help"}, {"demo", "--help"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProgramRun run = vantor(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("Usage:"));
    EXPECT_THAT(run.out, HasSubstr("APPDATA"));
  }
}

// The add-in loaded from a folder without its material library reports that and registers no
// buttons: exit 1, whether the folder is given as an option or in the environment.
TEST_F(VantorCommandTest, AnAddinErrorExitsWithOne) {
  const auto broken = addin_without_materials();
  const std::vector<std::pair<std::vector<std::string>, EnvironmentChanges>> runs{
      {{"--addin", broken.string(), "demo"}, {}},
      {{"search", kDemoPart.string(), "--addin", broken.string()}, {}},
      {{"demo"}, {{"VANTOR_ADDIN_DIR", broken.string()}}},
  };
  for (const auto& [arguments, environment] : runs) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProgramRun run = vantor(arguments, environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("Fatal Error: Could not import 'materials'."));
    EXPECT_THAT(run.err, HasSubstr("Could not load 'materials'."));
  }
}

TEST_F(VantorCommandTest, WithoutAppdataUsesTheUsersDataFolder) {
  const auto data_home = scratch_ / "data home";
  const ProgramRun run =
      vantor({"demo"}, {{"APPDATA", std::nullopt}, {"XDG_DATA_HOME", data_home.string()}});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::is_directory(data_home / "OstrelTools"));
}

}  // namespace
}  // namespace vantor::testing
