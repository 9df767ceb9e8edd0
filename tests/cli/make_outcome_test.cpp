// `vantor make` on small parts where the written rules alone would machine wrongly: what the
// tree, the program and the exit status say when some toolpaths fail, and how a blind hole's
// drill tip is stopped above a face it would break into.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>

#include <nlohmann/json.hpp>

#include "gcode_reader.h"
#include "host/occt/part_builder.h"
#include "run_program.h"

namespace vantor::testing {
namespace {

using host::occt::PartBuilder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
const std::filesystem::path kExampleTools = VANTOR_TEST_EXAMPLE_TOOLS;
const std::string kMaterial = "AL6061 (Al-Mg-Si)";

class MakeOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = unique_temp_path("vantor_make_outcome_test_");
    const auto libraries = scratch_ / "appdata" / "Autodesk" / "CAM360" / "libraries" / "Local";
    std::filesystem::create_directories(libraries);
    std::filesystem::copy_file(kExampleTools, libraries / "tools.json");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  std::filesystem::path part(const PartBuilder& builder) {
    const auto path = scratch_ / "part.step";
    builder.exportStep(path);
    return path;
  }

  ProgramRun make(const std::filesystem::path& part, std::vector<std::string> options) {
    std::vector<std::string> arguments = {"make",       part.string(), "--library",
                                          "tools.json", "--material",  kMaterial};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run_program(kVantor, arguments,
                       {{"APPDATA", (scratch_ / "appdata").string()}, {"VANTOR_ADDIN_DIR", {}}});
  }

  std::filesystem::path scratch_;
};

// An 8.4 mm counterbore leaves an 8 mm end mill no room for the roughing stock: the roughing has
// no toolpath, the finishing has one.
TEST_F(MakeOutcomeTest, OperationsWithoutAToolpathAreNamedMarkedLeftOutAndExitWithOne) {
  const auto program = scratch_ / "part.nc";
  const auto json_file = scratch_ / "tree.json";
  const ProgramRun run =
      make(part(PartBuilder().plate(40, 30, 15).counterbore(20, 15, 8.4, 5, 6.6)),
           {"--bore", "8,8", "--post", program.string(), "--json", json_file.string()});

  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_THAT(run.err, HasSubstr("Hole Maker created 2 operation(s), but 1 of them have no valid "
                                 "toolpath:\nRoughing (Bore): The hole ("));
  EXPECT_THAT(run.err, Not(HasSubstr("Hole Maker completed")));
  EXPECT_THAT(run.out, HasSubstr("    Roughing (Bore)  [bore]"));
  EXPECT_THAT(run.out, HasSubstr("\n        NO TOOLPATH: The hole ("));
  EXPECT_EQ(run.out.find("NO TOOLPATH"), run.out.rfind("NO TOOLPATH"));  // only the roughing

  const auto tree = nlohmann::json::parse(read_file(json_file));
  const auto& bore_ops = tree.at("operations").at(0).at("operations");
  ASSERT_EQ(bore_ops.size(), 2u);
  EXPECT_THAT(bore_ops.at(0).at("toolpath_error").get<std::string>(), HasSubstr("no room"));
  EXPECT_FALSE(bore_ops.at(1).contains("toolpath_error"));

  const std::string gcode = read_file(program);
  EXPECT_THAT(gcode, HasSubstr("(NOT POSTED: ROUGHING <BORE> - THE HOLE <DIA8.400 MM>"));
  EXPECT_THAT(gcode, HasSubstr("(FINISHING <BORE> - T"));
}

// Two 10 mm deep 8 mm holes in a 20 mm plate: under one the plate holds the drill's tip, under
// the other a pocket comes up to 0.5 mm below the floor.
TEST_F(MakeOutcomeTest, ABlindHolesTipStopsAboveAPocketAndTheProgramSaysSo) {
  const auto program = scratch_ / "part.nc";
  const ProgramRun run = make(part(PartBuilder()
                                       .plate(60, 30, 20)
                                       .blindHole(15, 15, 8, 10)
                                       .blindHole(45, 15, 8, 10)
                                       .holeFromBelow(48, 15, 12, 9.5)),
                              {"--drilling", "--post", program.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("Hole Maker completed: 3 operation(s) created!"));
  EXPECT_THAT(run.out, HasSubstr("    Drill ⌀8.000 mm  [drill]"));
  EXPECT_THAT(run.out, HasSubstr("    Drill ⌀8.000 mm - tip held 0.5 mm above the face below  "
                                 "[drill]"));
  EXPECT_THAT(run.out, HasSubstr("bottom offset 0.0 mm"));

  const std::string gcode = read_file(program);
  EXPECT_THAT(gcode, HasSubstr("(DRILL DIA8.000 MM - TIP HELD 0.5 MM ABOVE THE FACE BELOW - T"));
  const auto read = toolpath_test::readProgram(gcode, 20.0);
  EXPECT_THAT(read.errors, IsEmpty()) << gcode;
  std::optional<double> held;
  std::optional<double> through;
  for (const auto& hole : read.program.drilled) {
    if (hole.cycle == 83) {
      (hole.x > 30.0 ? held : through) = hole.z;
    }
  }
  ASSERT_TRUE(held && through) << gcode;
  // The WCS sits at the plate's bottom: the held tip stops at the floor (z = 10), the other one
  // 2.403 mm below its floor.
  EXPECT_NEAR(*held, 10.0, 1e-3);
  EXPECT_NEAR(*through, 7.597, 1e-3);
}

// A ø1 mm pocket from below reaches to 1 mm under a blind hole's floor, off the hole's axis and
// inside the drill's reach but between the places the Hole Maker looks for a face below the tip:
// the check stops the tip higher at that hole instead of leaving the hole out.
TEST_F(MakeOutcomeTest, ACheckedDrillStopsItsTipAboveAPocketTheHoleMakerDidNotSee) {
  const auto program = scratch_ / "part.nc";
  const double angle = std::numbers::pi / 8.0;  // between two of the Hole Maker's sample lines
  const ProgramRun run =
      make(part(PartBuilder()
                    .plate(60, 30, 20)
                    .blindHole(15, 15, 8, 10)
                    .blindHole(45, 15, 8, 10)
                    .holeFromBelow(45 + std::cos(angle), 15 + std::sin(angle), 1.0, 9.0)),
           {"--drilling", "--post", program.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("leaves out")));
  EXPECT_THAT(run.err, HasSubstr("'Drill ⌀8.000 mm' stops its tip 1."));
  EXPECT_THAT(run.err, HasSubstr("(0.5 mm above the face below) at the hole at X45.000 Y15.000 "
                                 "(ø8.000 mm): the cutting part breaks through the floor under "
                                 "the hole by 1."));
  const auto read = toolpath_test::readProgram(read_file(program), 20.0);
  EXPECT_THAT(read.errors, IsEmpty());
  std::optional<double> held;
  std::optional<double> usual;
  for (const auto& hole : read.program.drilled) {
    if (hole.cycle == 83) {
      (hole.x > 30.0 ? held : usual) = hole.z;
    }
  }
  ASSERT_TRUE(held && usual);
  // The drill's point (118°) is 2.403 mm long and rises 0.601 mm per mm off the axis: where the
  // pocket starts, 0.5 mm off the axis, it now stops about 0.5 mm above the pocket (z = 9).
  EXPECT_NEAR(*usual, 7.597, 1e-3);
  EXPECT_NEAR(*held + 0.5 * 0.601, 9.5, 0.06);
}

}  // namespace
}  // namespace vantor::testing
