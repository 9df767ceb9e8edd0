// The HTML setup sheet opened in a real browser (headless Chromium): it loads without a console
// message (the page's policy blocks scripts and outside resources, and the browser reports any
// attempt), holds one marker and one table row per hole and one row per tool, renders to PNG,
// and prints on A4 and on Letter to the same pages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "host/occt/part_builder.h"
#include "run_program.h"
#include "tool_library_writer.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
const std::filesystem::path kChromium = VANTOR_TEST_CHROMIUM;
const std::filesystem::path kPdfInfo = VANTOR_TEST_PDFINFO;
const std::filesystem::path kIdentify = VANTOR_TEST_IDENTIFY;

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::size_t count(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), expression), {}));
}

// The text between `from` and the next `to`.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
  const auto begin = text.find(from);
  if (begin == std::string::npos) {
    return "";
  }
  return text.substr(begin, text.find(to, begin) - begin);
}

class SheetBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& program : {kChromium, kPdfInfo, kIdentify}) {
      ASSERT_TRUE(std::filesystem::exists(program))
          << program
          << " is missing: scripts/bootstrap installs chromium, poppler-utils and "
             "imagemagick";
    }
    scratch_ = unique_temp_path("vantor_sheet_browser_test_");
    std::filesystem::create_directories(scratch_ / "appdata");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  ProgramRun vantor(const std::vector<std::string>& arguments) {
    return run_program(kVantor, arguments,
                       {{"APPDATA", (scratch_ / "appdata").string()},
                        {"VANTOR_ADDIN_DIR", std::nullopt},
                        {"SOURCE_DATE_EPOCH", "1767225600"}});
  }

  // Chromium as a person's browser without a display, with a profile of its own.
  ProgramRun chromium(const std::filesystem::path& page, std::vector<std::string> arguments) {
    arguments.insert(
        arguments.begin(),
        {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
         "--user-data-dir=" + (scratch_ / "profile").string(), "--enable-logging=stderr", "--v=0"});
    arguments.push_back("file://" + page.string());
    return run_program(kChromium, arguments, {{"HOME", scratch_.string()}});
  }

  // The page as the browser built it after loading, and what it said on its console.
  std::string loaded_dom(const std::filesystem::path& page) {
    const ProgramRun run = chromium(page, {"--dump-dom"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream log(run.err);
    for (std::string line; std::getline(log, line);) {
      EXPECT_THAT(line, Not(HasSubstr(":CONSOLE"))) << "the page wrote to the browser's console";
    }
    return run.out;
  }

  // The page printed to PDF with `@page { size: <paper> }` added: its page count and size line.
  std::pair<int, std::string> printed(const std::filesystem::path& page, const std::string& paper) {
    const auto copy = scratch_ / ("sheet-" + paper + ".html");
    std::string html = read_file(page);
    html.insert(html.find("</head>"), "<style>@page { size: " + paper + "; }</style>\n");
    write_file(copy, html);
    const auto pdf = scratch_ / ("sheet-" + paper + ".pdf");
    const ProgramRun print =
        chromium(copy, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()});
    EXPECT_EQ(print.exitCode, 0) << print.err;
    const ProgramRun info = run_program(kPdfInfo, {pdf.string()});
    std::smatch pages;
    std::smatch size;
    EXPECT_TRUE(std::regex_search(info.out, pages, std::regex("Pages: +([0-9]+)"))) << info.out;
    std::regex_search(info.out, size, std::regex("Page size: +([^\n]*)"));
    return {pages.empty() ? 0 : std::stoi(pages[1]), size.empty() ? "" : size[1].str()};
  }

  std::filesystem::path scratch_;
};

TEST_F(SheetBrowserTest, TheDemoSheetLoadsCleanShowsEveryHoleAndToolAndPrints) {
  const ProgramRun demo = vantor({"demo"});
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  std::smatch written;
  ASSERT_TRUE(std::regex_search(demo.out, written, std::regex("Setup sheet written to ([^\n]+)")))
      << demo.out;
  const std::filesystem::path sheet = written[1].str();
  const std::filesystem::path sheet_copy = scratch_ / "demo_part.html";
  std::filesystem::copy_file(sheet, sheet_copy);
  std::error_code ignored;
  std::filesystem::remove_all(sheet.parent_path(), ignored);

  // What the demo's text output says the page must hold.
  std::smatch found;
  ASSERT_TRUE(std::regex_search(demo.out, found, std::regex("Total Holes Found: ([0-9]+)")));
  const std::size_t holes = std::stoul(found[1]);
  const std::string text_tools = section(demo.out, "\nTools\n", "\n\n");
  const std::size_t tools = count(text_tools, "\n  T[0-9]+ ");
  ASSERT_EQ(holes, 9u);
  ASSERT_GT(tools, 10u);

  const std::string dom = loaded_dom(sheet_copy);
  EXPECT_EQ(count(section(dom, "<g id=\"holes\"", "</g>"), "<circle [^>]*class=\"hole\""), holes);
  EXPECT_EQ(count(section(dom, "<tbody id=\"hole-rows\">", "</tbody>"), "<tr>"), holes);
  EXPECT_EQ(count(section(dom, "<tbody id=\"tool-rows\">", "</tbody>"), "<tr>"), tools);
  EXPECT_THAT(dom, HasSubstr("<th>Material</th><td>AL6061 (Al-Mg-Si)</td>"));
  EXPECT_THAT(dom, HasSubstr("<th>Date</th><td>2026-01-01 00:00 UTC</td>"));

  const auto png = scratch_ / "sheet.png";
  const ProgramRun shot =
      chromium(sheet_copy, {"--window-size=1000,1400", "--screenshot=" + png.string()});
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  const ProgramRun image = run_program(kIdentify, {"-format", "%m %w %h %[fx:mean]", png.string()});
  ASSERT_EQ(image.exitCode, 0) << image.err;
  std::istringstream described(image.out);
  std::string format;
  int width = 0;
  int height = 0;
  double mean = 1.0;
  described >> format >> width >> height >> mean;
  EXPECT_EQ(format, "PNG");
  EXPECT_EQ(width, 1000);
  EXPECT_EQ(height, 1400);
  EXPECT_LT(mean, 0.97) << "the screenshot is blank";

  // The heading, the map and most holes on the first page, the other holes, the tools and the
  // first operations on the second, the other operations on the third, on either paper: the
  // page fits both papers' width, and no row splits.
  const auto [a4Pages, a4Size] = printed(sheet_copy, "A4");
  const auto [letterPages, letterSize] = printed(sheet_copy, "letter");
  EXPECT_THAT(a4Size, HasSubstr("(A4)"));
  EXPECT_THAT(letterSize, HasSubstr("(letter)"));
  EXPECT_EQ(a4Pages, 3);
  EXPECT_EQ(letterPages, 3);
}

// Names from the library and the part that hold markup show as written and run nothing.
TEST_F(SheetBrowserTest, MarkupInLibraryAndPartNamesShowsAsWrittenAndRunsNothing) {
  const std::string script =
      "<script>document.documentElement.setAttribute('data-ran','yes')</script>";
  const std::string spot_name = script + " & \"spot\" 'drill'";
  const std::string drill_name = "Drill <img src=x onerror=\"document.title='ran'\"> & co";
  writeToolLibrary(scratch_ / "appdata", "Shop & <b>tools</b>.json",
                   {spotDrill(10.0).withDescription(spot_name).withNumber(1),
                    drill(6.6).withDescription(drill_name).withNumber(2)});
  const auto part = scratch_ / "plate <i>&\"x\"'.step";
  host::occt::PartBuilder().plate(60.0, 40.0, 10.0).throughHole(20.0, 20.0, 6.6).exportStep(part);
  const auto sheet = scratch_ / "sheet.html";

  const ProgramRun make =
      vantor({"make", part.string(), "--library", "Shop & <b>tools</b>.json", "--material",
              "AL6061 (Al-Mg-Si)", "--drilling", "--sheet", sheet.string()});
  ASSERT_EQ(make.exitCode, 0) << make.err;

  const std::string dom = loaded_dom(sheet);
  EXPECT_THAT(dom, Not(HasSubstr("data-ran=")));
  EXPECT_THAT(dom, Not(HasSubstr("<title>ran")));
  EXPECT_EQ(count(dom, "<script"), 0u);
  EXPECT_EQ(count(dom, "<img"), 0u);
  // The serializer writes text back with <, > and & as entities and quotes as they are.
  const std::string tools = section(dom, "<tbody id=\"tool-rows\">", "</tbody>");
  EXPECT_THAT(tools, HasSubstr("<td>&lt;script&gt;document.documentElement.setAttribute('data-ran',"
                               "'yes')&lt;/script&gt; &amp; \"spot\" 'drill'</td>"));
  EXPECT_THAT(tools, HasSubstr("<td>Drill &lt;img src=x onerror=\"document.title='ran'\"&gt; "
                               "&amp; co</td>"));
  EXPECT_THAT(dom, HasSubstr("<td>plate &lt;i&gt;&amp;\"x\"'.step</td>"));
  EXPECT_EQ(count(section(dom, "<tbody id=\"hole-rows\">", "</tbody>"), "<tr>"), 1u);
}

}  // namespace
}  // namespace vantor::testing
