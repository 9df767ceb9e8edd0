// The HTML setup sheet of the sample program, read back with regular expressions: one row per
// hole in program order with the operations on it, one row per tool, one per operation, the
// map's markers, and every name escaped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "host/post/setup_sheet.h"
#include "host/post/setup_sheet_html.h"
#include "sample_program.h"

namespace toolpath_test {
namespace {

using host::post::HoleDescription;
using host::post::setupSheetHtml;
using host::post::SheetContent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The text between `from` and the next `to`.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
  const auto begin = text.find(from);
  if (begin == std::string::npos) {
    return "";
  }
  return text.substr(begin, text.find(to, begin) - begin);
}

// The cells of every row of the tbody with the given id, tags inside cells kept.
std::vector<std::vector<std::string>> rows(const std::string& html, const std::string& id) {
  const std::string body = section(html, "<tbody id=\"" + id + "\">", "</tbody>");
  std::vector<std::vector<std::string>> out;
  const std::regex row("<tr>(.*?)</tr>");
  const std::regex cell("<td[^>]*>(.*?)</td>");
  for (std::sregex_iterator r(body.begin(), body.end(), row), end; r != end; ++r) {
    const std::string cells = (*r)[1];
    auto& line = out.emplace_back();
    for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c) {
      line.push_back((*c)[1]);
    }
  }
  return out;
}

SheetContent sampleSheet() {
  SheetContent content;
  content.heading = {"plate.step",           "Setup1",   "AL6061", "",
                     "2026-01-02 03:04 UTC", "plate.nc", 1001};
  content.outline.visible = {{{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}};
  // The counterbore and one tapped hole as the analysis describes them; the rest undescribed.
  content.holes = {{{70, 10}, 10.0, 0.0, {16.0, 6.6}, "Counterbore", ""},
                   {{10, 40}, 10.0, 0.0, {6.8}, "Simple Hole", "M8x1.25"}};
  content.operations = generateAll(sampleOperations());
  return content;
}

TEST(SetupSheetHtml, OneRowPerHoleInProgramOrderWithItsOperationsAndTools) {
  const SheetContent content = sampleSheet();
  const std::string html = setupSheetHtml(content);
  const auto holes = rows(html, "hole-rows");
  ASSERT_EQ(holes.size(), 6u);
  // No., X, Y, top Z, depth, diameters, kind, thread, operations.
  EXPECT_THAT(holes[0], ElementsAre("1", "10.000", "10.000", "10.000", "10.000", "\u00f86.600",
                                    "Drill", "\u2014",
                                    "<b>T1</b> Center Drill (Normal Holes) \u2192 <b>T2</b> "
                                    "Drill \u23006.600000 \u2192 <b>T1</b> Chamfer (G82) "
                                    "\u00f810.00 mm"));
  auto rowAt = [&](const std::string& x, const std::string& y) {
    for (const auto& row : holes) {
      if (row[1] == x && row[2] == y) {
        return row;
      }
    }
    return std::vector<std::string>{};
  };
  const auto counterbore = rowAt("70.000", "10.000");
  ASSERT_EQ(counterbore.size(), 9u);
  EXPECT_EQ(counterbore[5], "\u00f816.000 / \u00f86.600");
  EXPECT_EQ(counterbore[6], "Counterbore");
  EXPECT_THAT(counterbore[8], HasSubstr("<b>T5</b> Roughing"));
  const auto tapped = rowAt("10.000", "40.000");
  ASSERT_EQ(tapped.size(), 9u);
  EXPECT_EQ(tapped[6], "Simple Hole");
  EXPECT_EQ(tapped[7], "M8x1.25");
  EXPECT_THAT(tapped[8], HasSubstr("<b>T3</b> Tap M8.000000"));
  // The thread-milled hole has no description: its kind comes from its most decisive operation.
  EXPECT_EQ(rowAt("70.000", "40.000")[6], "Thread mill");

  // The map draws one marker per hole row, numbered alike.
  const std::string map = section(html, "<g id=\"holes\"", "</g>");
  const std::regex marker("<circle [^>]*class=\"hole\"");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(map.begin(), map.end(), marker), std::sregex_iterator()),
      6);
}

TEST(SetupSheetHtml, ToolsOnceEachAndOperationsWithCuttingDataAndTheSameTotalAsTheText) {
  SheetContent content = sampleSheet();
  auto& spot = *content.operations[0].toolpath;
  spot.tool.fluteLength = 12.0;
  spot.tool.bodyLength = 35.5;
  const std::string html = setupSheetHtml(content);

  const auto tools = rows(html, "tool-rows");
  std::vector<std::string> numbers;
  for (const auto& tool : tools) {
    numbers.push_back(tool[0]);
  }
  EXPECT_THAT(numbers, ElementsAre("<b>T1</b>", "<b>T2</b>", "<b>T7</b>", "<b>T3</b>", "<b>T4</b>",
                                   "<b>T5</b>"));
  // Type, name, diameter, flutes, flute length, overall length, stick-out, operations served.
  EXPECT_THAT(tools[0], ElementsAre("<b>T1</b>", "spot drill", "spot drill 10.000000", "10.000",
                                    "2", "12.000", "\u2014", "35.500",
                                    "Center Drill (Normal Holes); Center Drill (Tapped Holes)"
                                    "; Chamfer (G82) \u00f810.00 mm"));

  const auto operations = rows(html, "operation-rows");
  ASSERT_EQ(operations.size(), content.operations.size());
  EXPECT_THAT(operations[1],
              ElementsAre("2", "Drill \u23006.600000", "<b>T2</b>", "deep drilling, peck 3.300",
                          "1200", "120", "3", ::testing::MatchesRegex("[0-9]+:[0-9]{2}")));
  EXPECT_THAT(operations[2][2], HasSubstr("not machined: The tool"));
  EXPECT_EQ(operations[5][3], "tapping, right hand");
  EXPECT_EQ(operations[6][3], "helical thread milling");
  EXPECT_EQ(operations[9][3], "drilling, dwell 2.00 s");

  // The heading's estimate and the table's total are the text sheet's.
  const std::string text = host::post::setupSheet("Setup1", content.operations);
  std::smatch total;
  ASSERT_TRUE(std::regex_search(text, total, std::regex("Estimated machining time: ([0-9:]+)")));
  EXPECT_THAT(section(html, "<header>", "</header>"),
              HasSubstr("<th>Estimated time</th><td><b>" + total[1].str() + "</b>"));
  EXPECT_THAT(section(html, "<tfoot>", "</tfoot>"), HasSubstr(">" + total[1].str() + "</td>"));
  EXPECT_THAT(html, HasSubstr("<th>Program</th><td>O1001, plate.nc</td>"));
  EXPECT_THAT(html, Not(HasSubstr("<th>Machine</th>")));
}

// Names come from the part file, the library and the user: none may open a tag, end an
// attribute or break the page's encoding, and each still reads as written.
TEST(SetupSheetHtml, EveryNameIsEscaped) {
  const std::string hostile = "<script>alert(1)</script> & \"q\" 'a'";
  const std::string escaped =
      "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; &#39;a&#39;";
  SheetContent content = sampleSheet();
  content.heading.partFile = hostile + ".step";
  content.heading.setup = hostile;
  content.heading.material = hostile;
  content.heading.machine = hostile;
  content.heading.programFile = hostile;
  content.holes[0].kind = hostile;
  content.holes[1].thread = hostile;
  content.operations[0].operationName = hostile;
  content.operations[2].error = hostile;
  auto& tool = content.operations[1].toolpath->tool;
  tool.name = hostile + " \x01 \xff tail";
  tool.type = hostile;
  const std::string html = setupSheetHtml(content);

  EXPECT_THAT(html, Not(HasSubstr("<script")));
  EXPECT_THAT(html, Not(HasSubstr("\x01")));
  EXPECT_THAT(html, Not(HasSubstr("\xff")));
  EXPECT_THAT(html, HasSubstr("<title>Setup sheet: " + escaped + ".step"));
  EXPECT_THAT(html, HasSubstr("<th>Machine</th><td>" + escaped + "</td>"));
  EXPECT_THAT(html, HasSubstr("<td>" + escaped + " \uFFFD \uFFFD tail</td>"));
  EXPECT_THAT(html, HasSubstr("not machined: " + escaped + "</td>"));
  EXPECT_THAT(rows(html, "hole-rows")[2][8], HasSubstr("<b>T1</b> " + escaped));
}

}  // namespace
}  // namespace toolpath_test
