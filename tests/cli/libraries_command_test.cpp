// `vantor libraries` run as a person runs it, on tool libraries written in the host's format
// into a temporary APPDATA.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "run_program.h"
#include "tool_library_writer.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;

// The program under test; every test runs it through vantor() below, so each run sees the test's
// own APPDATA.
const std::filesystem::path kVantor = VANTOR_TEST_CLI;

// Counts newline characters only, so "a\nb\n" gives 2 and a last line without a newline is not
// counted; the tests use it to demand exactly one line on stderr.
std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// SetUp makes only appdata(), so a test that writes no library runs with the library folder
// absent, as the list test without the folder expects.
class LibrariesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = unique_temp_path("vantor_libraries_test_");
    std::filesystem::create_directories(appdata());
  }
  void TearDown() override {
    // The error_code overload keeps remove_all from throwing, so a failed cleanup does not fail
    // the test.
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  std::filesystem::path appdata() const { return scratch_ / "appdata"; }
  // The folder the expected messages name; libraries written by relative path below appdata() are
  // listed and shown by that relative name.
  std::filesystem::path root() const { return localLibraryFolder(appdata()); }

  // APPDATA points at the scratch folder so the program looks for libraries there;
  // VANTOR_ADDIN_DIR is given no value.
  ProgramRun vantor(const std::vector<std::string>& arguments) {
    return run_program(kVantor, arguments,
                       {{"APPDATA", appdata().string()}, {"VANTOR_ADDIN_DIR", std::nullopt}});
  }

  // A small shop library: metric and inch drills, a tap, a thread mill with a pitch range and
  // a holder.
  void writeShopLibrary(const std::string& relativePath) {
    // The holder has no number, so show prints '-' for it and --json gives null; the 0.25 inch
    // drill shows as 6.35 mm (0.25 × 25.4).
    writeToolLibrary(appdata(), relativePath,
                     {
                         drill(6.8).withNumber(1).withDescription("6.8mm Carbide Drill"),
                         drill(0.25).inches().withNumber(2),
                         tapRightHand(8, 1.25).withNumber(3),
                         threadMill(4.8).pitchRange(0.5, 1.0).withNumber(4),
                         holder("SK30 ER32"),
                     });
  }

  // Set in SetUp and removed whole in TearDown; every file a test writes lives below it.
  std::filesystem::path scratch_;
};

// The expected output fixes the rules: names ending in .json in any letter case are listed, even
// inside a folder named Folder.json; a path with any component starting with '.' is left out, as
// are .txt, .json.bak and a bare "json"; lines are sorted by relative path with '/' separators.
TEST_F(LibrariesCommandTest, ListNamesEveryJsonFileBelowTheFolderByItsRelativePath) {
  // Taken by value as std::string because the braced list holds string literals.
  for (const std::string path :
       {"Drills.json", "Shop/Drills/Small.json", "My Tools/Bohrer Ø 6,8.JSON",
        "Folder.json/Inner.Json", ".hidden.json", ".git/Drills.json", "Shop/.old/Taps.json",
        "notes.txt", "Shop/Drills.json.bak", "json"}) {
    // Every file has the same minimal content, so only its path decides whether it is listed.
    writeLibraryText(appdata(), path, "{\"data\": []}");
  }
  const ProgramRun run = vantor({"libraries", "list"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Drills.json\n"
            "Folder.json/Inner.Json\n"
            "My Tools/Bohrer Ø 6,8.JSON\n"
            "Shop/Drills/Small.json\n");
  EXPECT_EQ(run.err, "");
}

// A missing library folder is not an error: exit 0, nothing on stdout, one stderr line naming the
// folder.
TEST_F(LibrariesCommandTest, ListWithoutTheLibraryFolderSaysSoAndListsNothing) {
  const ProgramRun run = vantor({"libraries", "list"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(line_count(run.err), 1u) << run.err;
  EXPECT_THAT(run.err, HasSubstr(root().string()));
}

// The drill without a description gets a name made from its diameter and type, the thread mill's
// pitch range prints as "0.5-1", and the last line counts the tools and each type.
TEST_F(LibrariesCommandTest, ShowPrintsTheToolsAsTheHostReadsThem) {
  writeShopLibrary("Shop/Mixed.json");
  const ProgramRun run = vantor({"libraries", "show", "Shop/Mixed.json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "number  type            name                  diameter_mm  flutes  pitch_mm\n"
            "1       drill           6.8mm Carbide Drill   6.8          2       -\n"
            "2       drill           Ø0.25 in drill        6.35         2       -\n"
            "3       tap right hand  Ø8 mm tap right hand  8            3       1.25\n"
            "4       thread mill     Ø4.8 mm thread mill   4.8          3       0.5-1\n"
            "-       holder          SK30 ER32             -            -       -\n"
            "\n"
            "5 tools: 2 drill, 1 tap right hand, 1 thread mill, 1 holder\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(LibrariesCommandTest, ShowJsonGivesEveryToolWithNullsWhereItHasNone) {
  writeShopLibrary("Shop/Mixed.json");
  const ProgramRun run = vantor({"libraries", "show", "Shop/Mixed.json", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto tools = nlohmann::json::parse(run.out);
  ASSERT_TRUE(tools.is_array());
  ASSERT_EQ(tools.size(), 5u);
  // Collects a tool's keys so the check below demands exactly these eight, none missing and none
  // extra.
  const auto keys = [](const nlohmann::json& tool) {
    std::vector<std::string> names;
    for (const auto& item : tool.items()) {
      names.push_back(item.key());
    }
    return names;
  };
  EXPECT_THAT(keys(tools[0]),
              ::testing::UnorderedElementsAre("number", "type", "name", "diameter_mm", "flutes",
                                              "pitch_mm", "pitch_min_mm", "pitch_max_mm"));
  // A value the tool lacks comes out as null rather than as an absent key.
  EXPECT_EQ(tools[0], nlohmann::json::parse(R"({"number": 1, "type": "drill",
      "name": "6.8mm Carbide Drill", "diameter_mm": 6.8, "flutes": 2, "pitch_mm": null,
      "pitch_min_mm": null, "pitch_max_mm": null})"));
  EXPECT_EQ(tools[1]["diameter_mm"], 6.35);
  EXPECT_EQ(tools[2]["pitch_mm"], 1.25);
  // A thread mill has pitch_mm null and its range in pitch_min_mm and pitch_max_mm; the tap
  // (tools[2]) has pitch_mm set instead.
  EXPECT_EQ(tools[3], nlohmann::json::parse(R"({"number": 4, "type": "thread mill",
      "name": "Ø4.8 mm thread mill", "diameter_mm": 4.8, "flutes": 3, "pitch_mm": null,
      "pitch_min_mm": 0.5, "pitch_max_mm": 1.0})"));
  EXPECT_EQ(tools[4], nlohmann::json::parse(R"({"number": null, "type": "holder",
      "name": "SK30 ER32", "diameter_mm": null, "flutes": null, "pitch_mm": null,
      "pitch_min_mm": null, "pitch_max_mm": null})"));
}

TEST_F(LibrariesCommandTest, ShowReadsALibraryFileGivenByItsPath) {
  // Written under scratch_, outside the library folder, so show must read it directly by path.
  const auto file = writeToolLibrary(scratch_, "elsewhere/Drills.json", {drill(4.2)});
  const ProgramRun run = vantor({"libraries", "show", file.string(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out).at(0).at("diameter_mm"), 4.2);
}

// The second entry's DC is a string: it is skipped and named as "entry 1" (counting from 0), while
// the first is still shown and the exit stays 0.
TEST_F(LibrariesCommandTest, ShowNamesTheEntriesTheHostSkips) {
  writeLibraryText(appdata(), "Drills.json", R"({"data": [
      {"type": "drill", "unit": "millimeters", "geometry": {"DC": 5}},
      {"type": "drill", "unit": "millimeters", "geometry": {"DC": "five"}}]})");
  const ProgramRun run = vantor({"libraries", "show", "Drills.json", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out).size(), 1u);
  EXPECT_EQ(line_count(run.err), 1u) << run.err;
  EXPECT_THAT(run.err, HasSubstr("entry 1"));
  EXPECT_THAT(run.err, HasSubstr("'DC'"));
}

// A library the host cannot read: one line on stderr naming it, exit 2, nothing on stdout.
TEST_F(LibrariesCommandTest, ALibraryTheHostCannotReadGivesOneClearLine) {
  // Truncated JSON, expected to fail with "not JSON".
  writeLibraryText(appdata(), "Broken.json", "{\"data\": [");
  // Valid JSON shaped as a material table, not a tool library with a data list.
  writeLibraryText(appdata(), "Materials.json", "{\"Aluminum 6061\": {}}");
  const auto outside = writeToolLibrary(scratch_, "outside/Drills.json", {drill(6.8)});
  // The linked file is itself a valid library (reading such a file by path works above), yet
  // reaching it through a link in the library folder must be refused with a reason naming
  // "outside".
  std::filesystem::create_symlink(outside, root() / "Linked.json");
  const auto brokenFile = scratch_ / "broken file.json";
  std::ofstream(brokenFile) << "drills";

  // Each pair is the argument given to show and text the single stderr line must contain; the last
  // two are missing files, one by library name, one by full path.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Broken.json", "not JSON"},      {"Materials.json", "not a tool library"},
      {"Linked.json", "outside"},       {brokenFile.string(), "not JSON"},
      {"Nothing.json", "Nothing.json"}, {(scratch_ / "missing.json").string(), "missing.json"},
  };
  for (const auto& [library, reason] : cases) {
    SCOPED_TRACE(library);
    // Each case runs plain and with --json, and both must fail the same way.
    for (const bool json : {false, true}) {
      std::vector<std::string> arguments = {"libraries", "show", library};
      if (json) {
        arguments.push_back("--json");
      }
      const ProgramRun run = vantor(arguments);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(line_count(run.err), 1u) << run.err;
      EXPECT_THAT(run.err, HasSubstr(reason));
    }
  }
}

}  // namespace
}  // namespace vantor::testing
