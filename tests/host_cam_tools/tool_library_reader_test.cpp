// The reader of the host's tool-library text on its own: what it takes from each entry, which
// entries it skips, and which texts are no library at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "host/cam/tool_library_reader.h"
#include "tool_library_writer.h"

namespace host::cam::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Optional;
using vantor::testing::drill;
using vantor::testing::holder;
using vantor::testing::tapRightHand;
using vantor::testing::threadMill;
using vantor::testing::ToolEntry;
using vantor::testing::toolLibraryJson;

constexpr double kPi = 3.14159265358979323846;

std::vector<ToolRecord> readTools(const std::string& text) {
  ToolLibraryParse library = parseToolLibrary(text);
  EXPECT_TRUE(library.tools) << library.error;
  return library.tools.value_or(std::vector<ToolRecord>{});
}

// A library text holding the given entries, written as JSON by hand.
std::string withEntries(const std::string& entries) {
  return "{\"version\": 36, \"data\": [" + entries + "]}";
}

TEST(ToolLibraryReader, ReadsEachEntryInItsOwnUnitIntoCentimetres) {
  ToolEntry rangeMill = threadMill(4.8).pitchRange(0.5, 1.0).withNumber(7);
  rangeMill.vendor = "Makera";
  rangeMill.productId = "TM-M6";
  auto tools = readTools(toolLibraryJson({
      drill(6.8).withNumber(3).withDescription("6.8mm Carbide Drill"),
      drill(6).withNumber(8),
      drill(0.25).inches().withNumber(4),
      tapRightHand(8, 1.25).withNumber(5),
      rangeMill,
      holder("SK30 ER32"),
  }));
  ASSERT_EQ(tools.size(), 6u);
  // 6 * 0.1 would be 0.6000000000000001 cm, a hair over a 6 mm feed tier's limit.
  EXPECT_THAT(tools[1].diameter, Optional(0.6));
  tools.erase(tools.begin() + 1);

  EXPECT_EQ(tools[0].type, "drill");
  EXPECT_EQ(tools[0].unit, ToolUnit::Millimeters);
  EXPECT_THAT(tools[0].diameter, Optional(6.8 / 10.0));  // as the add-in divides, not 0.68
  EXPECT_THAT(tools[0].flutes, Optional(2));
  EXPECT_THAT(tools[0].number, Optional(3));
  EXPECT_NEAR(*tools[0].pointAngle, 118.0 * kPi / 180.0, 1e-12);
  EXPECT_NEAR(*tools[0].fluteLength, 3.4, 1e-12);
  EXPECT_EQ(tools[0].name, "6.8mm Carbide Drill");
  EXPECT_EQ(tools[0].threadPitch, std::nullopt);

  EXPECT_EQ(tools[1].unit, ToolUnit::Inches);
  EXPECT_NEAR(*tools[1].diameter, 0.635, 1e-15);
  EXPECT_NEAR(*tools[1].overallLength, 3 * 2.54, 1e-12);

  EXPECT_THAT(tools[2].threadPitch, Optional(0.125));
  EXPECT_THAT(tools[2].flutes, Optional(3));

  EXPECT_THAT(tools[3].threadPitchMin, Optional(0.05));
  EXPECT_THAT(tools[3].threadPitchMax, Optional(0.1));
  EXPECT_EQ(tools[3].threadPitch, std::nullopt);
  EXPECT_EQ(tools[3].vendor, "Makera");
  EXPECT_EQ(tools[3].productId, "TM-M6");

  EXPECT_EQ(tools[4].type, "holder");
  EXPECT_EQ(tools[4].diameter, std::nullopt);
  EXPECT_EQ(tools[4].number, std::nullopt);
  EXPECT_FALSE(isCuttingTool(tools[4]));
  EXPECT_TRUE(isCuttingTool(tools[0]));
}

TEST(ToolLibraryReader, NameIsTheDescriptionElseDiameterUnitAndType) {
  const auto tools = readTools(toolLibraryJson({
      drill(6.8).withDescription("  WES 1B\t"),
      drill(6.8),
      drill(0.201).inches(),
      drill(6.8).withDescription("   "),
      holder(""),
      [] {
        ToolEntry tool = drill(0);
        tool.type = "probe";
        return tool;
      }(),
  }));
  std::vector<std::string> names;
  for (const auto& tool : tools) {
    names.push_back(tool.name);
  }
  EXPECT_THAT(names, ElementsAre("WES 1B", "Ø6.8 mm drill", "Ø0.201 in drill", "Ø6.8 mm drill",
                                 "holder", "probe"));
}

TEST(ToolLibraryReader, PitchesOfZeroMeanNoneAndOneEndOfARangeIsASinglePitch) {
  const auto tools = readTools(withEntries(R"(
      {"type": "drill", "unit": "millimeters", "geometry": {"DC": 10, "TP": 0, "TPN": 0}},
      {"type": "thread mill", "unit": "millimeters", "geometry": {"DC": 2, "TP": 1, "TPN": 1, "TPX": 1}},
      {"type": "thread mill", "unit": "inches", "geometry": {"DC": 0.2, "TPX": 0.05}})"));
  ASSERT_EQ(tools.size(), 3u);
  EXPECT_EQ(tools[0].threadPitch, std::nullopt);
  EXPECT_EQ(tools[0].threadPitchMin, std::nullopt);
  EXPECT_THAT(tools[1].threadPitch, Optional(0.1));
  EXPECT_THAT(tools[1].threadPitchMin, Optional(0.1));
  EXPECT_NEAR(*tools[2].threadPitchMin, 0.127, 1e-15);
  EXPECT_NEAR(*tools[2].threadPitchMax, 0.127, 1e-15);
}

TEST(ToolLibraryReader, UnknownKeysAndNullsAreIgnored) {
  const auto tools = readTools(withEntries(R"(
      {"type": "drill", "unit": "millimeters", "description": null, "vendor": null,
       "geometry": {"DC": 6.8, "NOF": 2.0, "XYZ": [1, {"deep": [true]}], "LCF": null},
       "post-process": {"number": 12.0, "comment": 5}, "start-values": "none", "guid": 17})"));
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_THAT(tools[0].flutes, Optional(2));
  EXPECT_THAT(tools[0].number, Optional(12));
  EXPECT_EQ(tools[0].fluteLength, std::nullopt);
  EXPECT_EQ(tools[0].name, "Ø6.8 mm drill");
}

TEST(ToolLibraryReader, MalformedEntriesAreSkippedAndTheRestKept) {
  const std::vector<std::pair<std::string, std::string>> malformed = {
      {"42", "not an object"},
      {R"("drill")", "not an object"},
      {R"({})", "no type"},
      {R"({"type": "", "unit": "millimeters"})", "no type"},
      {R"({"type": 3, "unit": "millimeters"})", "'type'"},
      {R"({"type": "drill"})", "unit"},
      {R"({"type": "drill", "unit": "centimeters"})", "unit"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": [6.8]})", "'geometry'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"DC": "6.8"}})", "'DC'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"DC": true}})", "'DC'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"DC": -6.8}})", "'DC'"},
      {R"({"type": "drill", "unit": "inches", "geometry": {"DC": 1e308}})", "'DC'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"NOF": 2.5}})", "'NOF'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"NOF": 1e30}})", "'NOF'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"NOF": -1}})", "'NOF'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"NOF": 18446744073709551615}})",
       "'NOF'"},
      {R"({"type": "tap right hand", "unit": "millimeters", "geometry": {"TP": [1.25]}})", "'TP'"},
      {R"({"type": "thread mill", "unit": "millimeters", "geometry": {"TPN": 1.5, "TPX": 1}})",
       "'TPN'"},
      {R"({"type": "drill", "unit": "millimeters", "geometry": {"SIG": 1180}})", "'SIG'"},
      {R"({"type": "drill", "unit": "millimeters", "post-process": {"number": "T1"}})", "'number'"},
      {R"({"type": "drill", "unit": "millimeters", "post-process": {"number": 1e30}})", "'number'"},
      {R"({"type": "drill", "unit": "millimeters", "post-process": 7})", "'post-process'"},
      {R"({"type": "drill", "unit": "millimeters", "description": 5})", "'description'"},
      {R"({"type": "drill", "unit": "millimeters", "vendor": ["a"]})", "'vendor'"},
  };
  const std::string good = R"({"type": "drill", "unit": "millimeters", "geometry": {"DC": 5}})";
  for (const auto& [entry, reason] : malformed) {
    SCOPED_TRACE(entry);
    const ToolLibraryParse library = parseToolLibrary(withEntries(good + "," + entry + "," + good));
    ASSERT_TRUE(library.tools) << library.error;
    EXPECT_EQ(library.tools->size(), 2u);
    ASSERT_EQ(library.skipped.size(), 1u);
    EXPECT_THAT(library.skipped[0], HasSubstr("entry 1: "));
    EXPECT_THAT(library.skipped[0], HasSubstr(reason));
  }
}

TEST(ToolLibraryReader, AToolsHolderIsReadInItsOwnUnitAndABrokenOneCostsOnlyTheHolder) {
  const std::string tool = R"({"type": "drill", "unit": "millimeters", "geometry": {"DC": 6},
      "holder": )";
  const auto tools = readTools(withEntries(
      tool + R"({"segments": [{"height": 10, "lower-diameter": 20, "upper-diameter": 30},
                               {"height": 40, "lower-diameter": 30, "upper-diameter": 30}]}},)" +
      tool + R"({"unit": "inches", "segments": [{"height": 1, "lower-diameter": 1,
                                                 "upper-diameter": 2}]}},)" +
      tool + R"({"segments": [{"height": 10, "lower-diameter": -20, "upper-diameter": 30}]}},)" +
      tool + R"({"segments": "none"}},)" + tool + R"(null})"));

  ASSERT_EQ(tools.size(), 5u);
  ASSERT_EQ(tools[0].holder.size(), 2u);
  EXPECT_DOUBLE_EQ(tools[0].holder[0].height, 1.0);
  EXPECT_DOUBLE_EQ(tools[0].holder[0].lowerDiameter, 2.0);
  EXPECT_DOUBLE_EQ(tools[0].holder[1].upperDiameter, 3.0);
  ASSERT_EQ(tools[1].holder.size(), 1u);
  EXPECT_DOUBLE_EQ(tools[1].holder[0].upperDiameter, 5.08);
  for (std::size_t broken = 2; broken < tools.size(); ++broken) {
    EXPECT_THAT(tools[broken].holder, IsEmpty());
    EXPECT_THAT(tools[broken].diameter, Optional(0.6));
  }
}

TEST(ToolLibraryReader, TextsThatAreNoLibraryGiveTheReason) {
  const std::string deep(100000, '[');
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"", "not JSON"},
      {"drill 6.8", "not JSON"},
      {R"({"data": [)", "not JSON"},
      {R"({"data": [], "data2": })", "not JSON"},
      {"{\"data\": [{\"type\": \"dr\xFFill\"}]}", "not JSON"},
      {"null", "top level"},
      {"[]", "top level"},
      {R"("data")", "top level"},
      {"{}", "\"data\""},
      {R"({"data": {"type": "drill"}})", "\"data\""},
      {R"({"data": null})", "\"data\""},
      {deep, "nested deeper"},
      {R"({"data": [)" + std::string(70, '[') + std::string(70, ']') + "]}", "nested deeper"},
  };
  for (const auto& [text, reason] : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    const ToolLibraryParse library = parseToolLibrary(text);
    EXPECT_FALSE(library.tools);
    EXPECT_THAT(library.error, HasSubstr(reason));
  }
  // Brackets inside texts are no nesting, and an empty library is still a library.
  const ToolLibraryParse quoted =
      parseToolLibrary(withEntries(R"({"type": "drill", "unit": "millimeters", "description": ")" +
                                   std::string(200, '[') + R"(\"]]"})"));
  ASSERT_TRUE(quoted.tools) << quoted.error;
  EXPECT_EQ(quoted.tools->size(), 1u);
  const ToolLibraryParse empty = parseToolLibrary(R"({"data": []})");
  ASSERT_TRUE(empty.tools);
  EXPECT_THAT(*empty.tools, IsEmpty());
}

// Random damage to a real-looking library: every result is either a library or a reason, never
// a crash (the sanitizer build checks memory and undefined behaviour along the way).
TEST(ToolLibraryReader, DamagedTextsNeverBreakTheReader) {
  const std::string intact = toolLibraryJson({
      drill(6.8).withNumber(1),
      tapRightHand(0.25, 0.05).inches(),
      threadMill(4.8).pitchRange(0.5, 1.0),
      holder("SK30"),
  });
  const std::string noise = "{}[]\",:0123456789.eE+-\\ntrufalsx\xC3\x98\xFF";
  std::mt19937 random(20261214);
  for (int round = 0; round < 3000; ++round) {
    std::string text = intact;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int edit = 0; edit < edits; ++edit) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = noise[random() % noise.size()];
          break;
        case 1:
          text.erase(at, 1 + random() % 16);
          break;
        default:
          text.insert(at, 1, noise[random() % noise.size()]);
          break;
      }
      if (text.empty()) {
        text = "{";
      }
    }
    const ToolLibraryParse library = parseToolLibrary(text);
    EXPECT_NE(library.tools.has_value(), !library.error.empty());
    if (library.tools) {
      for (const auto& tool : *library.tools) {
        EXPECT_FALSE(tool.type.empty());
        if (tool.diameter) {
          EXPECT_TRUE(std::isfinite(*tool.diameter) && *tool.diameter >= 0.0);
        }
      }
    }
  }
}

}  // namespace
}  // namespace host::cam::tools
