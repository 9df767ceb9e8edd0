// `vantor holes PART --all-sides`: the holes of a real part by side, checked against the part's
// known holes and against the Hole Searcher looking from each side.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "gcode_reader.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_export.h"
#include "run_program.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
const std::filesystem::path kAddinFolder = VANTOR_TEST_ADDIN_DIR;
const std::filesystem::path kExampleTools = VANTOR_TEST_EXAMPLE_TOOLS;

// A 100 x 60 x 20 mm plate with holes from three sides:
//   from the top (+Z): three 6.6 mm through holes at y = 20 and an 8 mm blind hole 10 deep;
//   from below (-Z): a 5 mm hole 8 deep, and the through holes' other ends;
//   from the right end (+X, the face at x = 100): an M6 and an M5 tap-drill hole, 15 deep;
//   at the left edge: a 10 mm through hole 3 mm from the edge, cut open by it (254 degrees).
TopoDS_Shape three_sided_plate() {
  host::occt::PartBuilder builder;
  builder.plate(100, 60, 20)
      .throughHole(20, 20, 6.6)
      .throughHole(40, 20, 6.6)
      .throughHole(60, 20, 6.6)
      .blindHole(80, 40, 8, 10)
      .holeFromBelow(20, 45, 5, 8)
      .throughHole(3, 30, 10);
  TopoDS_Shape shape = builder.shape();
  for (const auto& [y, diameter] : {std::pair{30.0, 5.035}, std::pair{45.0, 4.234}}) {
    const gp_Ax2 axis(gp_Pnt(85, y, 10), gp_Dir(1, 0, 0));
    // One millimetre past the end face, so the cut opens cleanly.
    const TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(axis, diameter / 2, 16).Shape();
    shape = BRepAlgoAPI_Cut(shape, drill).Shape();
  }
  return shape;
}

class HolesCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::random_device random;
    scratch_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                         ("vantor_holes_test_" + std::to_string(random())));
    std::filesystem::create_directories(*scratch_ / "appdata");
    host::occt::writeStepInMillimetres(three_sided_plate(), part());
    const auto libraries = *scratch_ / "appdata" / "Autodesk" / "CAM360" / "libraries" / "Local";
    std::filesystem::create_directories(libraries);
    std::filesystem::copy_file(kExampleTools, libraries / "tools.json");
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(*scratch_, ignored);
    delete scratch_;
  }
  static std::filesystem::path part() { return *scratch_ / "three_sided.step"; }

  static ProgramRun vantor(const std::vector<std::string>& arguments) {
    return run_program(kVantor, arguments,
                       {{"APPDATA", (*scratch_ / "appdata").string()},
                        {"VANTOR_ADDIN_DIR", kAddinFolder.string()}});
  }

  static inline std::filesystem::path* scratch_ = nullptr;
};

std::vector<std::string> lines_matching(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> lines;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    lines.push_back(it->str());
  }
  return lines;
}

TEST_F(HolesCommandTest, TextListsEachSideWithHolesAndTheFewestSetups) {
  const ProgramRun run = vantor({"holes", part().string(), "--all-sides"});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(
      lines_matching(run.out, std::regex("^\\S+: \\d+ holes reachable$", std::regex::multiline)),
      ElementsAre("+X: 2 holes reachable", "+Z: 4 holes reachable", "-Z: 4 holes reachable"));
  // The through holes can go either way; the blind ones decide: +Z and -Z both stay, and the
  // through holes join +Z, the first of the two equally big sides.
  EXPECT_THAT(run.out, HasSubstr("\nSetups needed: 3 (+Z 4 holes, +X 2 holes, -Z 1 holes)\n"));
  // +X looks at the end face: its X is the part's Y, its Y the part's Z, its origin the end
  // face's lower corner.
  EXPECT_THAT(run.out, HasSubstr("simple M6x1.0  X 30.000 Y 10.000 Z 0.000  ø5.035 x 15.000 mm  "
                                 "blind  (made here)\n"));
  EXPECT_THAT(run.out, HasSubstr("simple M5x0.8  X 45.000 Y 10.000 Z 0.000  ø4.234 x 15.000 mm"));
  // The hole cut open by the edge is listed from both ends, never as a hole to make.
  EXPECT_THAT(run.out, HasSubstr("partial, not machined: simple  X 3.000 Y 30.000 Z 0.000  "
                                 "ø10.000 x 20.000 mm  arc 253.7°\n"));
  EXPECT_EQ(lines_matching(run.out, std::regex("partial, not machined: simple  X [^\n]* ø10.000 "
                                               "x 20.000 mm  arc 253.7°"))
                .size(),
            2u)
      << run.out;
}

TEST_F(HolesCommandTest, JsonTellsThroughHolesApartAndMatchesTheSearcherFromEverySide) {
  const ProgramRun run = vantor({"holes", part().string(), "--all-sides", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto survey = nlohmann::json::parse(run.out);

  std::map<std::string, nlohmann::json> sides;
  for (const auto& side : survey.at("sides")) {
    sides[side.at("side")] = side;
  }
  ASSERT_EQ(sides.size(), 3u);

  // A through hole is one hole seen from both ends: the same id, "through" on both sides.
  std::map<long long, int> sightings;
  for (const auto& [name, side] : sides) {
    for (const auto& hole : side.at("holes")) {
      ++sightings[hole.at("id").get<long long>()];
      const bool through = hole.at("through");
      const double diameter = hole.at("segments").at(0).at("diameter");
      EXPECT_EQ(through, diameter == 6.6) << name << " " << hole.dump();
      EXPECT_EQ(hole.at("setup"), name == "-Z" && through ? "+Z" : name) << hole.dump();
    }
    for (const auto& hole : side.at("partial_holes")) {
      EXPECT_NEAR(hole.at("arc_degrees").get<double>(), 253.74, 0.01);
      EXPECT_TRUE(hole.at("through"));
      EXPECT_TRUE(hole.at("setup").is_null());
    }
  }
  EXPECT_EQ(std::count_if(sightings.begin(), sightings.end(),
                          [](const auto& seen) { return seen.second == 2; }),
            3);
  // The blind hole from the top, in the top's coordinates: origin at the part's top corner.
  const auto& top_holes = sides.at("+Z").at("holes");
  const auto blind = std::find_if(top_holes.begin(), top_holes.end(),
                                  [](const auto& hole) { return !hole.at("through"); });
  ASSERT_NE(blind, top_holes.end());
  EXPECT_EQ(blind->at("position"), nlohmann::json::array({80.0, 40.0, 0.0}));
  EXPECT_EQ(blind->at("segments").at(0).at("depth"), 10.0);

  // The Hole Searcher, told to look along each side's Z, counts the same holes.
  for (const auto& [name, side] : sides) {
    const auto& z = side.at("z_axis");
    const std::string axis = std::to_string(z[0].get<double>()) + "," +
                             std::to_string(z[1].get<double>()) + "," +
                             std::to_string(z[2].get<double>());
    const ProgramRun search = vantor({"search", part().string(), "--z-axis", axis});
    ASSERT_EQ(search.exitCode, 0) << search.err;
    const std::size_t seen = side.at("holes").size();
    EXPECT_THAT(search.out, HasSubstr("Total Holes Found: " + std::to_string(seen) + "\n")) << name;
  }
}

TEST_F(HolesCommandTest, WithoutAllSidesOnlyTheTopIsListed) {
  const ProgramRun run = vantor({"holes", part().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(
      lines_matching(run.out, std::regex("^\\S+: \\d+ holes reachable$", std::regex::multiline)),
      ElementsAre("+Z: 4 holes reachable"));
  EXPECT_THAT(run.out, HasSubstr("\nSetups needed: 1 (+Z 4 holes)\n"));
}

// The setups `vantor holes` plans are the ones `make --all-sides` makes: a program per side,
// named after it, each with its own sheet, then the total.
TEST_F(HolesCommandTest, MakeAllSidesWritesAProgramPerSetup) {
  const auto program = *scratch_ / "sides" / "plate.nc";
  std::filesystem::create_directories(program.parent_path());
  const ProgramRun run =
      vantor({"make", part().string(), "--library", "tools.json", "--material", "AL6061 (Al-Mg-Si)",
              "--drilling", "--tapping", "--all-sides", "--post", program.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("\nSetups: 3 (+Z 4 holes, +X 2 holes, -Z 1 holes)\n"
                                 "Estimated machining time, all setups: "));
  for (const char* side : {"+Z", "+X", "-Z"}) {
    const auto file = program.parent_path() / ("plate-" + std::string(side) + ".nc");
    EXPECT_THAT(run.out, HasSubstr("G-code program written to " + file.string() + "\n"));
    EXPECT_THAT(run.out, HasSubstr("\nSetup Sheet: " + std::string(side) + "\n"));
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  // The end face's two holes are tapped from +X: its program holds the M6 and M5 taps.
  std::ifstream in(program.parent_path() / "plate-+X.nc");
  const std::string side_program((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  EXPECT_THAT(side_program, HasSubstr("G84"));
  EXPECT_EQ(lines_matching(run.out, std::regex("\n\\+X\n  ")).size(), 1u) << run.out;
}

// The seconds of "Estimated machining time: 3:00" or "... all setups: 1:02:03" lines, in order.
std::vector<int> estimated_seconds(const std::string& text, const std::string& label) {
  std::vector<int> seconds;
  const std::regex line(label + ": (?:(\\d+):)?(\\d+):(\\d\\d)");
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
    const int hours = (*it)[1].matched ? std::stoi((*it)[1]) : 0;
    seconds.push_back(hours * 3600 + std::stoi((*it)[2]) * 60 + std::stoi((*it)[3]));
  }
  return seconds;
}

// Every hole of the part is drilled by exactly one side's program, the one `vantor holes`
// plans for it (a through hole reached from both ends included), and the programs are clean.
TEST_F(HolesCommandTest, MakeAllSidesMakesEachHoleInOneSetupOnly) {
  struct Case {
    std::filesystem::path part;
    std::vector<std::string> options;
  };
  const std::vector<Case> cases{
      {part(), {"--drilling", "--tapping"}},
      {VANTOR_TEST_DEMO_PART,
       {"--drilling", "--tapping", "--thread-cut", "M8x1.25:M10x1.5", "--bore", "8,10", "--chamfer",
        "10"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.part.filename().string());
    const ProgramRun holes = vantor({"holes", each.part.string(), "--all-sides", "--json"});
    ASSERT_EQ(holes.exitCode, 0) << holes.err;
    const auto survey = nlohmann::json::parse(holes.out);

    const auto program = *scratch_ / "once" / "part.nc";
    std::filesystem::create_directories(program.parent_path());
    std::vector<std::string> arguments{"make",        each.part.string(), "--library",
                                       "tools.json",  "--material",       "AL6061 (Al-Mg-Si)",
                                       "--all-sides", "--post",           program.string()};
    arguments.insert(arguments.end(), each.options.begin(), each.options.end());
    const ProgramRun made = vantor(arguments);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // Per hole, the sides whose program drills it; each program read as the control reads it.
    std::map<long long, std::vector<std::string>> drilled_from;
    std::map<long long, std::string> planned_side;
    for (const auto& side : survey.at("sides")) {
      const std::string name = side.at("side");
      for (const auto& hole : side.at("holes")) {
        planned_side[hole.at("id")] = hole.at("setup");
      }
      const auto file = program.parent_path() / ("part-" + name + ".nc");
      if (!std::filesystem::exists(file)) {
        continue;
      }
      std::ifstream in(file);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const auto read = toolpath_test::readProgram(text, -1e9);
      EXPECT_THAT(read.errors, ::testing::IsEmpty()) << name;
      std::set<long long> here;
      for (const auto& cycle : read.program.drilled) {
        const auto hole = std::find_if(
            side.at("holes").begin(), side.at("holes").end(), [&](const nlohmann::json& h) {
              return std::abs(h.at("position")[0].get<double>() - cycle.x) < 0.01 &&
                     std::abs(h.at("position")[1].get<double>() - cycle.y) < 0.01;
            });
        ASSERT_NE(hole, side.at("holes").end()) << name << " X" << cycle.x << " Y" << cycle.y;
        here.insert(hole->at("id").get<long long>());
      }
      for (const long long id : here) {
        drilled_from[id].push_back(name);
      }
    }
    ASSERT_FALSE(planned_side.empty());
    for (const auto& [id, side] : planned_side) {
      EXPECT_THAT(drilled_from[id], ElementsAre(side)) << "hole " << id;
    }

    // The total is the sum of the sides' estimates.
    const auto sides = estimated_seconds(made.out, "Estimated machining time");
    const auto total = estimated_seconds(made.out, "Estimated machining time, all setups");
    ASSERT_EQ(total.size(), 1u) << made.out;
    EXPECT_EQ(total[0], std::accumulate(sides.begin(), sides.end(), 0));
    EXPECT_GT(total[0], 0);
  }
}

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `make --holes-json` writes what `vantor holes --json` prints, from the part it opened for the
// make, and makes the part as it does without the option: the survey turns the setup to look
// from each side, and the Hole Maker must still run in the setup as the part was opened.
TEST_F(HolesCommandTest, MakeWritesTheHolesAsTheHolesCommandAndMakesTheSame) {
  for (const bool every_side : {false, true}) {
    SCOPED_TRACE(every_side ? "--all-sides" : "one setup");
    std::vector<std::string> holes_arguments{"holes", part().string(), "--json"};
    std::vector<std::string> make_arguments{"make",       part().string(), "--library",
                                            "tools.json", "--material",    "AL6061 (Al-Mg-Si)",
                                            "--drilling", "--tapping"};
    if (every_side) {
      holes_arguments.push_back("--all-sides");
      make_arguments.push_back("--all-sides");
    }
    const ProgramRun holes = vantor(holes_arguments);
    ASSERT_EQ(holes.exitCode, 0) << holes.err;

    std::map<std::string, std::filesystem::path> folders;
    std::map<std::string, ProgramRun> runs;
    for (const std::string variant : {"plain", "with_holes"}) {
      const auto folder = *scratch_ / ((every_side ? "all_" : "one_") + variant);
      std::filesystem::create_directories(folder);
      std::vector<std::string> arguments = make_arguments;
      for (const std::string& word : {std::string("--post"), (folder / "plate.nc").string(),
                                      std::string("--json"), (folder / "tree.json").string(),
                                      std::string("--svg"), (folder / "plate.svg").string()}) {
        arguments.push_back(word);
      }
      if (variant == "with_holes") {
        arguments.push_back("--holes-json");
        arguments.push_back((folder / "holes.json").string());
      }
      runs[variant] = vantor(arguments);
      folders[variant] = folder;
    }
    ASSERT_EQ(runs["plain"].exitCode, 0) << runs["plain"].err;
    EXPECT_EQ(runs["with_holes"].exitCode, 0) << runs["with_holes"].err;
    EXPECT_EQ(file_text(folders["with_holes"] / "holes.json"), holes.out);

    std::size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folders["plain"])) {
      const auto name = entry.path().filename();
      EXPECT_EQ(file_text(folders["with_holes"] / name), file_text(entry.path())) << name;
      ++compared;
    }
    EXPECT_GE(compared, every_side ? 9u : 3u);
  }
}

TEST_F(HolesCommandTest, AnUnreadablePartIsAUsageError) {
  const ProgramRun run = vantor({"holes", (*scratch_ / "missing.step").string(), "--all-sides"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("missing.step"));
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vantor::testing
