// `vantor machines` and `vantor make --machine` run as a person runs them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"

namespace vantor::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
// The part every make run machines.
const std::filesystem::path kDemoPart = VANTOR_TEST_DEMO_PART;
// Copied in SetUp as tools.json, the library the make runs name.
const std::filesystem::path kExampleTools = VANTOR_TEST_EXAMPLE_TOOLS;

class MachinesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = unique_temp_path("vantor_machines_test_");
    // The folder below APPDATA where "--library tools.json" is looked up.
    const auto libraries = scratch_ / "appdata" / "Autodesk" / "CAM360" / "libraries" / "Local";
    std::filesystem::create_directories(libraries);
    std::filesystem::copy_file(kExampleTools, libraries / "tools.json");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  ProgramRun vantor(const std::vector<std::string>& arguments) {
    // VANTOR_MACHINES_DIR also gets no value, so the tests expect exactly the bundled machines
    // fanuc, grbl, haas, linuxcnc and mach3.
    return run_program(kVantor, arguments,
                       {{"APPDATA", (scratch_ / "appdata").string()},
                        {"VANTOR_ADDIN_DIR", std::nullopt},
                        {"VANTOR_MACHINES_DIR", std::nullopt}});
  }

  // The demo part with every kind of operation, posted with `extra` options.
  ProgramRun make(const std::vector<std::string>& extra) {
    // Asks for drilling, tapping, thread cutting of M8x1.25 and M10x1.5, bores of 8 and 10 and a
    // chamfer of 10; extra options go last, so tests add --machine and --post.
    std::vector<std::string> arguments = {"make",         kDemoPart.string(),
                                          "--library",    "tools.json",
                                          "--material",   "AL6061 (Al-Mg-Si)",
                                          "--drilling",   "--tapping",
                                          "--thread-cut", "M8x1.25:M10x1.5",
                                          "--bore",       "8,10",
                                          "--chamfer",    "10"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return vantor(arguments);
  }

  std::filesystem::path scratch_;
};

// "machines" alone and "machines list" must print the same listing, with fanuc first and marked as
// default.
TEST_F(MachinesCommandTest, ListNamesTheBundledMachinesWithTheDefaultFirst) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"machines"}, {"machines", "list"}}) {
    const ProgramRun run = vantor(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Fixed columns: the name field is 20 characters wide ("fanuc (default)" plus 5 spaces), the
    // dialect field 10.
    EXPECT_THAT(run.out, StartsWith("fanuc (default)     fanuc     Fanuc-style"));
    for (const char* line :
         {"\ngrbl                grbl      GRBL", "\nhaas                haas      ",
          "\nlinuxcnc            linuxcnc  ", "\nmach3               mach3     "}) {
      EXPECT_THAT(run.out, HasSubstr(line));
    }
  }
}

// A bundled machine is shown by name, a file by path; the router file sets three keys, yet show
// still prints toolChanger, as false.
TEST_F(MachinesCommandTest, ShowPrintsEveryKeyOfABundledMachineOrOfAFile) {
  const ProgramRun haas = vantor({"machines", "show", "haas"});
  ASSERT_EQ(haas.exitCode, 0) << haas.err;
  const auto json = nlohmann::json::parse(haas.out);
  EXPECT_EQ(json.at("dialect"), "haas");
  EXPECT_EQ(json.at("maxToolNumber"), 24);
  EXPECT_EQ(json.at("homeReturn"), "G28");

  const auto file = scratch_ / "router.json";
  std::ofstream(file) << R"({"name": "router", "dialect": "grbl", "maxFeed": 1500})";
  const ProgramRun router = vantor({"machines", "show", file.string()});
  ASSERT_EQ(router.exitCode, 0) << router.err;
  EXPECT_EQ(nlohmann::json::parse(router.out).at("toolChanger"), false);
}

// An unknown name lists the bundled machines, a file is refused for a key its dialect does not
// allow, and make with an unknown --machine stops before writing anything.
TEST_F(MachinesCommandTest, AnUnknownOrFaultyMachineExitsWithTwoAndSaysWhy) {
  const auto faulty = scratch_ / "faulty.json";
  std::ofstream(faulty) << R"({"dialect": "grbl", "cannedCycles": true})";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"machines", "show", "okuma"}, "the machines are: fanuc, grbl, haas, linuxcnc, mach3"},
      {{"machines", "show", faulty.string()}, "\"cannedCycles\": the grbl dialect"},
      {{"make", kDemoPart.string(), "--library", "tools.json", "--material", "AL6061 (Al-Mg-Si)",
        "--drilling", "--machine", "okuma", "--post", (scratch_ / "p.nc").string()},
       "vantor: --machine: no machine named 'okuma'"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    const ProgramRun run = vantor(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(message));
  }
  // The failed make must leave no program behind.
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "p.nc"));
}

// A GRBL router: the program gets the machine's extension, stops for each tool, runs within the
// machine's feed (one console line per operation slowed down), and the setup sheet uses the
// machine's rapid rate and tool change time.
TEST_F(MachinesCommandTest, MakeForGrblWritesARouterProgramAndItsSetupSheet) {
  // --post names no extension; the program is written as part.gcode, the grbl machine's extension.
  const ProgramRun run = make({"--machine", "grbl", "--post", (scratch_ / "part").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto program = scratch_ / "part.gcode";
  EXPECT_THAT(run.out, HasSubstr("G-code program written to " + program.string() + "\n"));
  const std::string gcode = read_file(program);
  // The tool load appears only as a ';' comment line, not as a tool change.
  EXPECT_THAT(gcode, HasSubstr("\n; LOAD T1 SPOT DRILL D10.000"));
  // No tool change or drilling cycle outside the comments.
  EXPECT_THAT(gcode, Not(ContainsRegex(R"((^|\n)[^;\n]*\b(M0?6|G8[1-3])\b)")));
  // The bore roughing's feed is above grbl's limit and is reported on stderr under the [console]
  // prefix.
  EXPECT_THAT(run.err, HasSubstr("[console] Post for grbl: Roughing (Bore): feed"));
  // The setup sheet counts tool changes at 60 s each.
  EXPECT_THAT(run.out, HasSubstr(" x 60 s = "));
  EXPECT_THAT(run.out, HasSubstr("(rapids at 3000 mm/min,"));
}

TEST_F(MachinesCommandTest, MakeForHaasWritesItsDialect) {
  const auto program = scratch_ / "part.nc";
  const ProgramRun run = make({"--machine", "haas", "--post", program.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string gcode = read_file(program);
  // The haas program opens with '%', then the program number and the part name.
  EXPECT_THAT(gcode, StartsWith("%\nO01001 (DEMO_PART)\n"));
  // Home return is written as G91 G28 Z0. followed by G90.
  EXPECT_THAT(gcode, HasSubstr("\nG91 G28 Z0.\nG90\n"));
  // A spindle speed above the haas limit of 8100 rpm is reported on stderr.
  EXPECT_THAT(run.err, HasSubstr("above the haas machine's 8100 rpm"));
  EXPECT_THAT(run.out, HasSubstr("(rapids at 25400 mm/min,"));
}

}  // namespace
}  // namespace vantor::testing
