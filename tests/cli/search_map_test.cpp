// `vantor search PART --svg FILE`: the map of the holes the Hole Searcher found, read back from
// the SVG and checked against the part's known holes and against the report printed before it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <regex>

#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "host/occt/assembly_builder.h"
#include "host/occt/part_builder.h"
#include "run_program.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
const std::filesystem::path kDemoPart = VANTOR_TEST_DEMO_PART;

// ---- A small reader of the hole map's SVG --------------------------------------------------

struct DrawnHole {
  double cx = 0.0;
  double cy = 0.0;
  double r = 0.0;
  std::string fill;
  std::string title;
};

struct DrawnMap {
  std::string title;
  std::vector<double> outlineX;  // the points of the visible edges, pixels
  std::vector<double> outlineY;
  std::vector<double> hiddenX;  // the points of the hidden edges, pixels
  std::vector<double> hiddenY;
  std::string width;  // the overall dimensions as written
  std::string height;
  double zeroX = -1.0;  // the work zero, pixels
  double zeroY = -1.0;
  std::vector<DrawnHole> holes;
  std::vector<int> numbers;  // the labels drawn beside the holes
  // Legend label -> (colour, count).
  std::map<std::string, std::pair<std::string, int>> legend;
};

// The text between `from` and the next `to` after it.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
  const auto begin = text.find(from);
  if (begin == std::string::npos) {
    return "";
  }
  const auto end = text.find(to, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

DrawnMap read_map(const std::string& svg) {
  DrawnMap map;
  std::smatch match;
  if (std::regex_search(svg, match, std::regex("font-size=\"16\">([^<]*)</text>"))) {
    map.title = match[1];
  }
  const std::regex point("[ML]([-0-9.]+) ([-0-9.]+)");
  const std::string outline = section(svg, "<g id=\"outline\"", "</g>");
  for (std::sregex_iterator it(outline.begin(), outline.end(), point), end; it != end; ++it) {
    map.outlineX.push_back(std::stod((*it)[1]));
    map.outlineY.push_back(std::stod((*it)[2]));
  }
  const std::string hidden = section(svg, "<g id=\"hidden\"", "</g>");
  for (std::sregex_iterator it(hidden.begin(), hidden.end(), point), end; it != end; ++it) {
    map.hiddenX.push_back(std::stod((*it)[1]));
    map.hiddenY.push_back(std::stod((*it)[2]));
  }
  if (std::regex_search(svg, match, std::regex("<text id=\"width\"[^>]*>([^<]*)</text>"))) {
    map.width = match[1];
  }
  if (std::regex_search(svg, match, std::regex("<text id=\"height\"[^>]*>([^<]*)</text>"))) {
    map.height = match[1];
  }
  const std::string zero = section(svg, "<g id=\"work-zero\"", "</g>");
  if (std::regex_search(zero, match, std::regex("<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\""))) {
    map.zeroX = std::stod(match[1]);
    map.zeroY = std::stod(match[2]);
  }
  const std::string holes = section(svg, "<g id=\"holes\"", "</g>");
  const std::regex circle(
      "<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"([0-9.]+)\" fill=\"([^\"]+)\"[^>]*?"
      "(?:/>|><title>([^<]*)</title></circle>)");
  for (std::sregex_iterator it(holes.begin(), holes.end(), circle), end; it != end; ++it) {
    map.holes.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4], (*it)[5]});
  }
  const std::regex number("<text [^>]*>([0-9]+)</text>");
  for (std::sregex_iterator it(holes.begin(), holes.end(), number), end; it != end; ++it) {
    map.numbers.push_back(std::stoi((*it)[1]));
  }
  const std::string legend = section(svg, "<g id=\"legend\"", "</g>");
  const std::regex entry("fill=\"([^\"]+)\"[^\n]*\n<text [^>]*>([^<]*) \\(([0-9]+)\\)</text>");
  for (std::sregex_iterator it(legend.begin(), legend.end(), entry), end; it != end; ++it) {
    map.legend[(*it)[2]] = {(*it)[1], std::stoi((*it)[3])};
  }
  return map;
}

// ---- What the map must show ----------------------------------------------------------------

// A hole in the setup's WCS, mm, with its widest diameter and its legend label.
struct PlacedHole {
  double x;
  double y;
  double diameter;
  std::string category;
};

// The part's outline in the WCS, mm.
struct Outline {
  double minX;
  double minY;
  double maxX;
  double maxY;
};

// Every expected hole drawn once where it lies (through the scale and offset the outline's
// corners give), with its radius and its category's colour, and nothing else drawn.
void expect_holes_drawn(const DrawnMap& map, const Outline& outline,
                        const std::vector<PlacedHole>& expected) {
  ASSERT_FALSE(map.outlineX.empty());
  const auto [left, right] = std::minmax_element(map.outlineX.begin(), map.outlineX.end());
  const auto [top, bottom] = std::minmax_element(map.outlineY.begin(), map.outlineY.end());
  const double scale = (*right - *left) / (outline.maxX - outline.minX);
  EXPECT_NEAR((*bottom - *top) / (outline.maxY - outline.minY), scale, 1e-3);

  EXPECT_EQ(map.holes.size(), expected.size());
  std::map<std::string, int> counts;
  for (const PlacedHole& hole : expected) {
    SCOPED_TRACE(::testing::Message() << hole.category << " at " << hole.x << ", " << hole.y);
    ++counts[hole.category];
    const double cx = *left + (hole.x - outline.minX) * scale;
    const double cy = *top + (outline.maxY - hole.y) * scale;
    const auto drawn = std::count_if(map.holes.begin(), map.holes.end(), [&](const auto& circle) {
      return std::abs(circle.cx - cx) < 0.05 && std::abs(circle.cy - cy) < 0.05;
    });
    ASSERT_EQ(drawn, 1);
    const auto& circle = *std::find_if(map.holes.begin(), map.holes.end(), [&](const auto& c) {
      return std::abs(c.cx - cx) < 0.05 && std::abs(c.cy - cy) < 0.05;
    });
    EXPECT_NEAR(circle.r, hole.diameter / 2.0 * scale, 0.02);
    ASSERT_EQ(map.legend.count(hole.category), 1u);
    EXPECT_EQ(circle.fill, map.legend.at(hole.category).first);
  }
  // The work zero where the WCS has its origin.
  EXPECT_NEAR(map.zeroX, *left - outline.minX * scale, 0.05);
  EXPECT_NEAR(map.zeroY, *top + outline.maxY * scale, 0.05);
  for (const auto& [label, count] : counts) {
    EXPECT_EQ(map.legend.at(label).second, count) << label;
  }
  EXPECT_EQ(map.legend.size(), counts.size());
}

// The holes are numbered 1..N, each once, and each hole's title describes it as the report
// does: the same descriptions, as often as the report counts them.
void expect_numbered_as_reported(const DrawnMap& map, const std::string& report) {
  std::vector<int> numbers = map.numbers;
  std::sort(numbers.begin(), numbers.end());
  std::vector<int> expected(map.holes.size());
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(numbers, expected);

  std::map<std::string, int> reported;
  const std::regex line("\n  - (.*) : ([0-9]+) hole\\(s\\)");
  for (std::sregex_iterator it(report.begin(), report.end(), line), end; it != end; ++it) {
    reported[(*it)[1]] = std::stoi((*it)[2]);
  }
  std::map<std::string, int> drawn;
  std::vector<int> titled;
  const std::regex title("([0-9]+): (.*) at X [-0-9.]+ Y [-0-9.]+");
  for (const DrawnHole& hole : map.holes) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(hole.title, match, title)) << hole.title;
    titled.push_back(std::stoi(match[1]));
    ++drawn[match[2]];
  }
  std::sort(titled.begin(), titled.end());
  EXPECT_EQ(titled, expected);
  EXPECT_EQ(drawn, reported);
}

class SearchMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = unique_temp_path("vantor_search_map_test_");
    std::filesystem::create_directories(scratch_ / "appdata");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  ProgramRun vantor(const std::vector<std::string>& arguments) {
    return run_program(
        kVantor, arguments,
        {{"APPDATA", (scratch_ / "appdata").string()}, {"VANTOR_ADDIN_DIR", std::nullopt}});
  }

  // A 100 x 60 x 12 mm plate with one hole of each kind the map tells apart, and three features
  // the analysis leaves out (a tilted hole, a hole from below, a boss).
  std::filesystem::path plate_part() {
    const auto part = scratch_ / "holes plate.step";
    host::occt::PartBuilder()
        .plate(100.0, 60.0, 12.0)
        .throughHole(15.0, 15.0, 6.6)
        .counterbore(40.0, 15.0, 11.0, 5.0, 6.6)
        .throughHole(70.0, 15.0, 5.035)
        .steppedHole(85.0, 40.0, {{12.0, 4.0}, {6.83, 8.0}})
        .blindHole(15.0, 45.0, 8.0, 6.0)
        .tiltedHole(45.0, 45.0, 6.0, 20.0)
        .holeFromBelow(62.0, 45.0, 8.0, 5.0)
        .boss(30.0, 45.0, 10.0, 5.0)
        .exportStep(part);
    return part;
  }

  std::filesystem::path scratch_;
};

// The plate's holes in model coordinates (mm) with their widest diameters and categories.
const std::vector<PlacedHole> kPlateHoles = {
    {15.0, 15.0, 6.6, "Simple Hole"},
    {40.0, 15.0, 11.0, "Counterbore"},
    {70.0, 15.0, 5.035, "Simple Hole (Thread Match)"},
    {85.0, 40.0, 12.0, "Counterbore (Thread Match)"},
    {15.0, 45.0, 8.0, "Simple Hole"},
};

TEST_F(SearchMapTest, DrawsEveryFoundHoleWhereItIsAfterTheUnchangedReport) {
  const auto part = plate_part();
  const auto file = scratch_ / "map.svg";
  const ProgramRun plain = vantor({"search", part.string()});
  const ProgramRun run = vantor({"search", part.string(), "--svg", file.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(plain.out, HasSubstr("Total Holes Found: 5\n"));
  EXPECT_EQ(run.out, plain.out + "\nHole map written to " + file.string() + "\n");
  EXPECT_EQ(run.err, "");

  const DrawnMap map = read_map(read_file(file));
  EXPECT_EQ(map.title, "Setup1 - holes plate");
  expect_holes_drawn(map, {0.0, 0.0, 100.0, 60.0}, kPlateHoles);
  expect_numbered_as_reported(map, plain.out);
}

// The map is drawn in the setup's WCS: origin at (10, 20) and X along the model's Y turn the
// model's (x, y) into (y - 20, 10 - x).
TEST_F(SearchMapTest, DrawsInTheSetupsWorkCoordinateSystem) {
  const auto part = plate_part();
  const auto file = scratch_ / "turned.svg";
  const ProgramRun run = vantor({"search", part.string(), "--origin", "10,20,0", "--x-axis",
                                 "0,1,0", "--svg", file.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<PlacedHole> turned;
  for (const PlacedHole& hole : kPlateHoles) {
    turned.push_back({hole.y - 20.0, 10.0 - hole.x, hole.diameter, hole.category});
  }
  const DrawnMap map = read_map(read_file(file));
  expect_holes_drawn(map, {-20.0, -90.0, 40.0, 10.0}, turned);
  expect_numbered_as_reported(map, run.out);
  // The titles give the WCS position too.
  EXPECT_THAT(read_file(file), HasSubstr("Counterbore: ø11.000 / ø6.600 mm at X -5.000 Y -30.000"));
}

// Points of the drawn edges (pixels) that lie on the circle of radius `r` mm about (x, y) mm,
// with `left`/`top` the pixels of the part's (minX, maxY) corner.
int points_on_circle(const std::vector<double>& xs, const std::vector<double>& ys, double left,
                     double top, double scale, const Outline& part, double x, double y, double r) {
  int on = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double mmX = part.minX + (xs[i] - left) / scale;
    const double mmY = part.maxY - (ys[i] - top) / scale;
    on += std::abs(std::hypot(mmX - x, mmY - y) - r) < 0.05 ? 1 : 0;
  }
  return on;
}

// The part as seen from above, not its bounding box: the boss's rim in front, the hole drilled
// from below hidden behind the plate (dashed), and the plate's overall size.
TEST_F(SearchMapTest, DrawsThePartAsSeenFromAboveWithItsHiddenEdges) {
  const auto part = plate_part();
  const auto file = scratch_ / "map.svg";
  const ProgramRun run = vantor({"search", part.string(), "--svg", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const DrawnMap map = read_map(read_file(file));
  EXPECT_EQ(map.width, "100.00 mm");
  EXPECT_EQ(map.height, "60.00 mm");
  const Outline plate{0.0, 0.0, 100.0, 60.0};
  const double left = *std::min_element(map.outlineX.begin(), map.outlineX.end());
  const double right = *std::max_element(map.outlineX.begin(), map.outlineX.end());
  const double top = *std::min_element(map.outlineY.begin(), map.outlineY.end());
  const double scale = (right - left) / 100.0;
  auto visible = [&](double x, double y, double r) {
    return points_on_circle(map.outlineX, map.outlineY, left, top, scale, plate, x, y, r);
  };
  auto hidden = [&](double x, double y, double r) {
    return points_on_circle(map.hiddenX, map.hiddenY, left, top, scale, plate, x, y, r);
  };
  EXPECT_GT(visible(30.0, 45.0, 5.0), 8) << "the boss";
  EXPECT_GT(visible(15.0, 15.0, 3.3), 8) << "a through hole's rim";
  EXPECT_GT(hidden(62.0, 45.0, 4.0), 8) << "the hole from below";
  EXPECT_EQ(visible(62.0, 45.0, 4.0), 0) << "the hole from below";
}

// An assembly places one plate twice, 100 mm apart: the map draws both where they stand, with
// every hole inside the drawn part, not both plates piled up where the component was modelled.
TEST_F(SearchMapTest, DrawsAnAssemblysPartsWhereTheAssemblyPlacesThem) {
  host::occt::PartBuilder plate;
  plate.plate(40.0, 30.0, 10.0).throughHole(10.0, 15.0, 6.0).throughHole(30.0, 15.0, 6.0);
  gp_Trsf moved;
  moved.SetTranslation(gp_Vec(100.0, 0.0, 0.0));
  const auto part = scratch_ / "two plates.step";
  host::occt::AssemblyBuilder().part("Plate", plate.shape(), {gp_Trsf(), moved}).exportStep(part);
  const auto file = scratch_ / "assembly.svg";
  const ProgramRun run = vantor({"search", part.string(), "--svg", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const DrawnMap map = read_map(read_file(file));
  EXPECT_EQ(map.width, "140.00 mm");
  EXPECT_EQ(map.height, "30.00 mm");
  ASSERT_EQ(map.holes.size(), 4u);
  ASSERT_FALSE(map.outlineX.empty());
  const double left = *std::min_element(map.outlineX.begin(), map.outlineX.end());
  const double right = *std::max_element(map.outlineX.begin(), map.outlineX.end());
  const double scale = (right - left) / 140.0;
  for (const DrawnHole& hole : map.holes) {
    // Each hole stands 10 mm inside the end of its plate: inside the drawn outline.
    EXPECT_GT(hole.cx, left + 5.0 * scale);
    EXPECT_LT(hole.cx, right - 5.0 * scale);
    // And on a drawn rim: some outline point lies on the circle around it.
    bool onRim = false;
    for (std::size_t i = 0; i < map.outlineX.size() && !onRim; ++i) {
      onRim =
          std::abs(std::hypot(map.outlineX[i] - hole.cx, map.outlineY[i] - hole.cy) - hole.r) < 0.5;
    }
    EXPECT_TRUE(onRim) << hole.title;
  }
}

TEST_F(SearchMapTest, TheDemoPartsMapShowsTheNineHolesOfItsReport) {
  const auto file = scratch_ / "demo.svg";
  const ProgramRun run = vantor({"search", kDemoPart.string(), "--svg", file.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DrawnMap map = read_map(read_file(file));
  EXPECT_EQ(map.holes.size(), 9u);
  expect_numbered_as_reported(map, run.out);
  EXPECT_EQ(map.legend.at("Simple Hole").second, 3);
  EXPECT_EQ(map.legend.at("Counterbore").second, 2);
  EXPECT_EQ(map.legend.at("Simple Hole (Thread Match)").second, 4);
}

TEST_F(SearchMapTest, APartWithoutHolesGetsItsOutlineAndAnEmptyLegend) {
  const auto part = scratch_ / "plain.step";
  host::occt::PartBuilder().plate(50.0, 30.0, 8.0).exportStep(part);
  const auto file = scratch_ / "plain.svg";

  const ProgramRun run = vantor({"search", part.string(), "--svg", file.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Hole Searcher Results (Setup: Setup1)\nNo accessible holes found...\n\n"
            "Hole map written to " +
                file.string() + "\n");
  const DrawnMap map = read_map(read_file(file));
  EXPECT_EQ(map.width, "50.00 mm");
  EXPECT_EQ(map.height, "30.00 mm");
  EXPECT_THAT(map.holes, IsEmpty());
  EXPECT_THAT(map.legend, IsEmpty());
}

// A map that cannot be written is refused before the search: one line names the file, exit 2.
TEST_F(SearchMapTest, AnUnwritableMapFileIsOneClearLineBeforeTheSearch) {
  const auto part = plate_part();
  for (const auto& file : {scratch_ / "no such folder" / "map.svg", scratch_}) {
    SCOPED_TRACE(file);
    const ProgramRun run = vantor({"search", part.string(), "--svg", file.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("cannot write"));
    EXPECT_THAT(run.err, HasSubstr(file.string()));
  }
}

}  // namespace
}  // namespace vantor::testing
