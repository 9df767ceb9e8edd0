// The `vantor` command as a person runs it from a shell: the built program, a temporary
// APPDATA, real part files on disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include <BRepPrimAPI_MakeCylinder.hxx>
#include "gcode_reader.h"

#include "host/occt/assembly_builder.h"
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
const std::filesystem::path kExampleTools = VANTOR_TEST_EXAMPLE_TOOLS;

std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class VantorCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = unique_temp_path("vantor_cli_test_");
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

  // Puts the example tool library into the local library folder of the test's APPDATA.
  void install_example_library() {
    const auto folder = scratch_ / "appdata" / "Autodesk" / "CAM360" / "libraries" / "Local";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kExampleTools, folder / "tools.json");
  }

  std::filesystem::path scratch_;
};

// Names of the operations and folders of a tree as JSON, depth first, folders with "/".
void json_names(const nlohmann::json& items, std::vector<std::string>& names) {
  for (const auto& item : items) {
    const bool folder = item.at("strategy") == "folder";
    names.push_back(item.at("name").get<std::string>() + (folder ? "/" : ""));
    if (folder) {
      json_names(item.at("operations"), names);
    }
  }
}

TEST_F(VantorCommandTest, DemoPrintsTheReportAndTheHoleMakersTreeWithoutTouchingAppdata) {
  const ProgramRun run = vantor({"demo"});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string report = read_file(kDemoReport);
  EXPECT_THAT(run.out, StartsWith(report + "\nHole Maker with tools.json, AL6061 (Al-Mg-Si): "));
  const std::string tree = run.out.substr(run.out.find("\nSetup1\n") + 1);
  EXPECT_THAT(tree, StartsWith("Setup1\n  Drilling/\n    Center Drill (Normal Holes)  [drill]"));
  for (const char* folder : {"\n  Tapping H6/\n", "\n  Thread Cutting/\n", "\n  Bore Milling/\n",
                             "\n  Chamfer (G82) ø10.00 mm  [drill]"}) {
    EXPECT_THAT(tree, HasSubstr(folder));
  }
  EXPECT_THAT(run.err, HasSubstr("Hole Maker completed: 20 operation(s) created!"));
  // The demo worked in an APPDATA of its own.
  EXPECT_TRUE(std::filesystem::is_empty(scratch_ / "appdata"));
}

// STEP in, G-code out: the program a strict control accepts, the hole map and the setup sheet.
TEST_F(VantorCommandTest, MakeWritesTheProgramTheHoleMapAndTheSetupSheet) {
  install_example_library();
  const auto program = scratch_ / "part.nc";
  const auto map = scratch_ / "part.svg";
  const ProgramRun run = vantor({"make", kDemoPart.string(), "--library", "tools.json",
                                 "--material", "AL6061 (Al-Mg-Si)", "--drilling", "--tapping",
                                 "--thread-cut", "M8x1.25:M10x1.5", "--bore", "8,10", "--chamfer",
                                 "10", "--post", program.string(), "--svg", map.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("G-code program written to " + program.string() + "\n"));
  EXPECT_THAT(run.out, HasSubstr("Hole map written to " + map.string() + "\n"));
  EXPECT_THAT(run.out, HasSubstr("\nSetup Sheet: Setup1\n\nTools\n  T"));
  EXPECT_THAT(run.out, HasSubstr("\nEstimated machining time: "));

  const std::string gcode = read_file(program);
  // The demo part's top lies at z = 0 in its WCS.
  const auto read = toolpath_test::readProgram(gcode, 0.0);
  EXPECT_THAT(read.errors, IsEmpty()) << gcode;
  EXPECT_FALSE(read.program.toolChanges.empty());
  EXPECT_FALSE(read.program.drilled.empty());
  EXPECT_FALSE(read.program.arcs.empty());
  const std::string svg = read_file(map);
  EXPECT_THAT(svg, StartsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_THAT(svg, HasSubstr(">Legend</text>"));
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
      // make checks the same: once a 300-digit X word in the program
      {"make", kDemoPart.string(), "--library", "tools.json", "--material", "AL6061 (Al-Mg-Si)",
       "--origin", "1e300,0,0"},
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
  const ProgramRun run = vantor({"search", kDemoPart.string()},
                                {{"APPDATA", std::nullopt}, {"XDG_DATA_HOME", data_home.string()}});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::is_directory(data_home / "OstrelTools"));
}

const std::vector<std::string> kEveryOption = {
    "--library",  "tools.json", "--material",   "AL6061 (Al-Mg-Si)",
    "--drilling", "--tapping",  "--thread-cut", "M8x1.25:M10x1.5",
    "--bore",     "8,10",       "--chamfer",    "10"};

TEST_F(VantorCommandTest, MakeWithEveryOptionPrintsTheTreeAndWritesTheSameTreeAsJson) {
  install_example_library();
  const auto json_file = scratch_ / "tree.json";
  std::vector<std::string> arguments = {"make", kDemoPart.string()};
  arguments.insert(arguments.end(), kEveryOption.begin(), kEveryOption.end());
  arguments.insert(arguments.end(), {"--json", json_file.string()});

  const ProgramRun run = vantor(arguments);

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("Hole Maker completed: "));
  EXPECT_THAT(run.out, StartsWith("Setup1\n  Drilling/\n"));
  for (const char* expected :
       {"  Tapping H6/\n", "  Thread Cutting/\n", "  Bore Milling/\n",
        "    Center Drill (Normal Holes)  [drill]  T1 spot drill", "    Tap M6x1.0  [drill]",
        "    Thread (Mill) M8x1.25  [thread]", "    Roughing (Bore)  [bore]",
        "  Chamfer (G82) ø10.00 mm  [drill]"}) {
    EXPECT_THAT(run.out, HasSubstr(expected));
  }

  const nlohmann::json tree = nlohmann::json::parse(read_file(json_file));
  EXPECT_EQ(tree.at("setup"), "Setup1");
  std::vector<std::string> names;
  json_names(tree.at("operations"), names);
  std::size_t operations = 0;
  for (const std::string& name : names) {
    EXPECT_THAT(run.out, HasSubstr(name.back() == '/' ? name + "\n" : name + "  ["));
    operations += name.back() == '/' ? 0 : 1;
  }
  EXPECT_THAT(run.err, HasSubstr("Hole Maker completed: " + std::to_string(operations) +
                                 " operation(s) created!"));
  const auto& spot = tree.at("operations").at(0).at("operations").at(0);
  EXPECT_EQ(spot.at("name"), "Center Drill (Normal Holes)");
  EXPECT_EQ(spot.at("tool").at("type"), "spot drill");
  EXPECT_EQ(spot.at("tool").at("number"), 1);
  EXPECT_EQ(spot.at("parameters").at("cycleType"), "'drilling'");
  EXPECT_GT(spot.at("faces").get<int>(), 0);
  EXPECT_FALSE(spot.contains("operations"));
}

TEST_F(VantorCommandTest, MakeSaysWhatItCannotUseInOneLineWithItsExitCode) {
  install_example_library();
  const std::string part = kDemoPart.string();
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"make", part, "--library", "tools.json", "--material", "Unobtainium", "--drilling"},
       2,
       "no material named 'Unobtainium'"},
      {{"make", part, "--library", "Shop.json", "--material", "AL6061 (Al-Mg-Si)"},
       2,
       "no local tool library named 'Shop.json'; the libraries are: 'tools.json'"},
      {{"make", part, "--library", "tools.json", "--material", "AL6061 (Al-Mg-Si)", "--thread-cut",
        "M3:M10x1.5"},
       2,
       "no thread size 'M3'"},
      {{"make", (scratch_ / "missing.step").string(), "--library", "tools.json", "--material",
        "AL6061 (Al-Mg-Si)"},
       2,
       "missing.step"},
      {{"make", part, "--library", "tools.json", "--material", "AL6061 (Al-Mg-Si)", "--bore",
        "10mm,8"},
       1,
       "Invalid Roughing Dia: '10mm'. Must be a positive number."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.arguments));
    const ProgramRun run = vantor(test.arguments);
    EXPECT_EQ(run.exitCode, test.exit_code);
    EXPECT_THAT(run.err, HasSubstr(test.says));
    if (test.exit_code == 2) {
      EXPECT_EQ(line_count(run.err), 1u) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  for (const std::string malformed : {"M3x0.5", "M3x0.5:", ":M10x1.5", "M3x0.5:M4x0.7:M5x0.8"}) {
    SCOPED_TRACE(malformed);
    const ProgramRun run = vantor({"make", part, "--library", "tools.json", "--material",
                                   "AL6061 (Al-Mg-Si)", "--thread-cut", malformed});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("--thread-cut"));
    EXPECT_EQ(run.out, "");
  }
}

// The demo part with every option makes a program that its own check and `vantor verify` pass;
// the same program with one drill moved 0.3 mm off its hole does not.
TEST_F(VantorCommandTest, TheDemoProgramPassesItsCheckAndVerifyCatchesADrillOffItsHole) {
  install_example_library();
  const auto program = scratch_ / "demo.nc";
  std::vector<std::string> arguments = {"make", kDemoPart.string()};
  arguments.insert(arguments.end(), kEveryOption.begin(), kEveryOption.end());
  arguments.insert(arguments.end(), {"--post", program.string()});
  const ProgramRun made = vantor(arguments);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_THAT(made.err, Not(HasSubstr("leaves out")));

  const std::vector<std::string> verify = {"verify", "", kDemoPart.string(), "--library",
                                           "tools.json"};
  auto verify_program = [&](const std::filesystem::path& file) {
    std::vector<std::string> with_file = verify;
    with_file[1] = file.string();
    return vantor(with_file);
  };
  const ProgramRun clean = verify_program(program);
  EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
  EXPECT_THAT(clean.out, StartsWith("No violations in "));

  // The first cycle of the ø6 mm drill (in its ø6 mm hole), 0.3 mm along X.
  std::string gcode = read_file(program);
  std::smatch drill;
  ASSERT_TRUE(
      std::regex_search(gcode, drill, std::regex(R"(T\d+ drill D6\.000)", std::regex::icase)))
      << gcode;
  const auto tool = static_cast<std::size_t>(drill.position(0));
  const auto cycle = gcode.find(" X", gcode.find("G99 G8", tool));
  const auto end = gcode.find(' ', cycle + 2);
  const double x = std::stod(gcode.substr(cycle + 2, end - cycle - 2));
  gcode.replace(cycle + 2, end - cycle - 2, std::to_string(x + 0.3));
  const auto line =
      std::count(gcode.begin(), gcode.begin() + static_cast<std::ptrdiff_t>(cycle), '\n') + 1;
  const ProgramRun moved = verify_program(write_file("moved.nc", gcode));
  EXPECT_EQ(moved.exitCode, 1) << moved.out << moved.err;
  EXPECT_THAT(moved.out, HasSubstr("line " + std::to_string(line) + ": '"));
  EXPECT_THAT(moved.out, HasSubstr("the cutting part cuts outside the hole by 0."));
  EXPECT_THAT(moved.out, HasSubstr("1 violation(s)"));

  // Tools come from the library by number.
  const ProgramRun unknown = vantor({"verify", program.string(), kDemoPart.string(), "--library",
                                     write_file("empty.json", "{\"data\": []}").string()});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_THAT(unknown.err, HasSubstr("the program cuts with T1, which the library"));
}

// An assembly whose hole holds a pin: the hole is left out of every operation with one warning,
// the program is still written without it, and the run says so with exit status 1.
TEST_F(VantorCommandTest, AHoleAPinFillsIsLeftOutWithOneWarningUnlessTheCheckIsSkipped) {
  install_example_library();
  host::occt::PartBuilder plate;
  plate.plate(40, 40, 10).throughHole(10, 20, 6).throughHole(30, 20, 6);
  const TopoDS_Shape pin =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 20, -2), gp::DZ()), 2.99, 16).Shape();
  const auto part = scratch_ / "pinned.step";
  host::occt::AssemblyBuilder()
      .part("Plate", plate.shape(), {gp_Trsf()})
      .part("Pin", pin, {gp_Trsf()})
      .exportStep(part);
  const auto program = scratch_ / "pinned.nc";
  const std::vector<std::string> make = {"make",       part.string(), "--library",
                                         "tools.json", "--material",  "AL6061 (Al-Mg-Si)",
                                         "--drilling", "--post",      program.string()};

  const ProgramRun checked = vantor(make);
  EXPECT_EQ(checked.exitCode, 1) << checked.err;
  const std::string warning =
      "vantor: the hole at X30.000 Y20.000 (ø6.000 mm) is not machined: "
      "another body ('";
  const auto first = checked.err.find(warning);
  ASSERT_NE(first, std::string::npos) << checked.err;
  EXPECT_EQ(checked.err.find(warning, first + 1), std::string::npos) << checked.err;
  const auto read = toolpath_test::readProgram(read_file(program), 0.0);
  ASSERT_FALSE(read.program.drilled.empty());
  for (const auto& hole : read.program.drilled) {
    EXPECT_NEAR(hole.x, 10.0, 1e-9);
  }

  std::vector<std::string> unchecked = make;
  unchecked.push_back("--no-verify");
  const ProgramRun skipped = vantor(unchecked);
  EXPECT_EQ(skipped.exitCode, 0) << skipped.err;
  EXPECT_THAT(skipped.err, Not(HasSubstr("is not machined")));
  const auto all = toolpath_test::readProgram(read_file(program), 0.0);
  EXPECT_TRUE(std::any_of(all.program.drilled.begin(), all.program.drilled.end(),
                          [](const auto& hole) { return std::abs(hole.x - 30.0) < 1e-9; }));
}

}  // namespace
}  // namespace vantor::testing
