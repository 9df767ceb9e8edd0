#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "host/post/hole_map_svg.h"
#include "sample_program.h"

namespace toolpath_test {
namespace {

using host::post::holeMapOfProgram;
using host::post::holeMapSvg;
using ::testing::HasSubstr;

std::size_t count(const std::string& text, const std::regex& pattern) {
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), {}));
}

TEST(HoleMap, EveryHoleOnceColouredByItsDecisiveOperationAndNumberedInMachiningOrder) {
  const auto results = generateAll(sampleOperations());
  const auto map =
      holeMapOfProgram("Setup1", {{{{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}}, {}}, results);
  ASSERT_EQ(map.holes.size(), 6u);
  for (std::size_t i = 0; i < map.holes.size(); ++i) {
    EXPECT_EQ(map.holes[i].number, static_cast<int>(i) + 1);
  }
  auto labelAt = [&](double x, double y) {
    for (const auto& hole : map.holes) {
      if (hole.at.x == x && hole.at.y == y)
        return map.categories[hole.category].label;
    }
    return std::string("missing");
  };
  EXPECT_EQ(labelAt(10, 10), "Drill");
  EXPECT_EQ(labelAt(70, 10), "Bore");
  EXPECT_EQ(labelAt(10, 40), "Tap");
  EXPECT_EQ(labelAt(70, 40), "Thread mill");

  const std::string svg = holeMapSvg(map);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_THAT(svg, HasSubstr("</svg>"));
  // Holes, legend swatches and the work zero's mark.
  EXPECT_EQ(count(svg, std::regex("<circle")), 6u + 4u + 1u);
  EXPECT_THAT(svg, HasSubstr(">Drill (2)</text>"));
  EXPECT_THAT(svg, HasSubstr(">Tap (2)</text>"));
  EXPECT_THAT(svg, HasSubstr(">Bore (1)</text>"));
  EXPECT_THAT(svg, HasSubstr(">Thread mill (1)</text>"));
  EXPECT_THAT(svg, ::testing::Not(HasSubstr("Spot drill (")));
  EXPECT_THAT(svg, HasSubstr("<path d=\"M"));
  EXPECT_EQ(count(svg, std::regex(">[1-6]</text>")), 6u);
}

// A hole's note is its title (shown under the pointer), escaped; a long legend line widens the
// picture instead of running off its edge.
TEST(HoleMap, NotesAreTitlesAndLongLegendLinesFit) {
  host::post::HoleMap map;
  map.outline.visible = {{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}};
  map.categories = {{"Short", "#1f77b4"}, {std::string(60, 'x'), "#d62728"}};
  map.holes = {{{10, 10}, 3.0, 0, 1, "1: A<B"}, {{30, 10}, 3.0, 0, 2, {}}};
  const std::string narrow = holeMapSvg(map);
  EXPECT_THAT(narrow, HasSubstr("><title>1: A&lt;B</title></circle>\n"));
  EXPECT_EQ(count(narrow, std::regex("<title>")), 1u);

  map.holes.push_back({{50, 10}, 3.0, 1, 3, {}});
  const std::string wide = holeMapSvg(map);
  std::smatch width;
  ASSERT_TRUE(std::regex_search(wide, width, std::regex("width=\"([0-9.]+)\"")));
  std::smatch legendX;
  ASSERT_TRUE(std::regex_search(wide, legendX, std::regex("<text x=\"([0-9.]+)\"[^>]*>Legend<")));
  // 60 characters and " (1)" at 13 px need well over 300 px.
  EXPECT_GT(std::stod(width[1]) - std::stod(legendX[1]), 64 * 6.5);
  EXPECT_THAT(narrow, HasSubstr("width=\"1162.00\""));
}

TEST(HoleMap, TextIsEscaped) {
  host::post::HoleMap map;
  map.title = "A<B & \"C\"";
  EXPECT_THAT(holeMapSvg(map), HasSubstr("A&lt;B &amp; &quot;C&quot;"));
}

}  // namespace
}  // namespace toolpath_test
