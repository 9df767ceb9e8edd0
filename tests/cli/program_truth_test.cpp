// `vantor make --post` on libraries a real shop has or a careless one makes: the program calls
// each tool by the library's number and offset or is refused, names cannot break the program or
// the terminal, and a tool no machine can run is left out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "make_run_fixture.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The two tools the plate's holes need, named as a shop names them.
ToolEntry spot() {
  return spotDrill(10.0).withDescription("Spot drill 10 mm 90\u00b0");
}
ToolEntry drill68() {
  return drill(6.8).withDescription("Drill 6.8 mm");
}

class ProgramTruthTest : public MakeRunTest {
 protected:
  void SetUp() override {
    MakeRunTest::SetUp();
    part_ = two_hole_plate();
    fs::create_directories(scratch_ / "out");
  }

  ProgramRun make_with(const std::vector<ToolEntry>& tools, std::vector<std::string> more = {}) {
    writeToolLibrary(appdata(), "Shop.json", tools);
    more.insert(more.end(), {"--post", program().string(), "--json", tree().string()});
    return make(part_, "Shop.json", more);
  }

  fs::path program() const { return scratch_ / "out" / "plate.nc"; }
  fs::path tree() const { return scratch_ / "out" / "plate.json"; }

  fs::path part_;
};

// A number the control would misread refuses the post: one line naming the tool(s), exit 2,
// no file written.
TEST_F(ProgramTruthTest, ToolNumbersTheControlWouldMisreadAreRefused) {
  struct Case {
    std::vector<ToolEntry> tools;
    std::string says;
  };
  const std::vector<Case> cases = {
      // Every drill T5, as a public machine maker's libraries have it.
      {{spot().withNumber(5), drill68().withNumber(5)},
       "T5 spot drill \u00f810.000 mm \"Spot drill 10 mm 90\u00b0\" and T5 drill \u00f86.800 mm "
       "\"Drill 6.8 mm\" share tool number 5"},
      {{spot().withNumber(0), drill68().withNumber(2)}, "has no tool number"},
      {{spot(), drill68().withNumber(2)}, "has no tool number"},
      {{spot().withNumber(1), drill68().withNumber(2147483647)},
       "tool number 2147483647 is outside the fanuc machine's tool numbers 1-99"},
      {{spot().withNumber(1).withOffsets(100, 1), drill68().withNumber(2)},
       "length offset H100 is outside"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.says);
    const ProgramRun run = make_with(test.tools);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr("vantor: --post: "));
    EXPECT_THAT(run.err, HasSubstr(test.says));
    EXPECT_THAT(run.err, HasSubstr("; nothing was written (--renumber-tools"));
    EXPECT_EQ(occurrences(run.err, "vantor: "), 1u) << run.err;
    EXPECT_THAT(names_in(scratch_ / "out"), IsEmpty());
  }
}

// --renumber-tools: the first tool keeps the shared number, the other takes the lowest free one,
// and the program header, the tree (and its JSON) and the setup sheet all say so.
TEST_F(ProgramTruthTest, RenumberedToolsAreNamedInTheProgramTheTreeAndTheSheet) {
  const ProgramRun run =
      make_with({spot().withNumber(5), drill68().withNumber(5)}, {"--renumber-tools"});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string gcode = file_text(program());
  EXPECT_THAT(gcode, HasSubstr("(RENUMBERED: LIBRARY T5 - DRILL D6.800 - DRILL 6.8 MM -> T1 H1)"));
  EXPECT_THAT(gcode, HasSubstr("\nT5 M06\n"));
  EXPECT_THAT(gcode, HasSubstr("\nT1 M06\n"));
  EXPECT_THAT(gcode, ::testing::ContainsRegex("\nG43 H1 Z"));
  EXPECT_THAT(run.out, HasSubstr("[drill]  T1 (library T5) drill \u00f86.800 mm \"Drill 6.8 mm\""));
  EXPECT_THAT(run.out, HasSubstr("[drill]  T5 spot drill"));
  EXPECT_THAT(run.out, HasSubstr("Drill 6.8 mm  (library T5, renumbered)\n"));
  const auto json = nlohmann::json::parse(file_text(tree()));
  const auto& drilling = json.at("operations").at(0).at("operations");
  EXPECT_FALSE(drilling.at(0).at("tool").contains("posted_number"));
  EXPECT_EQ(drilling.at(1).at("tool").at("posted_number"), 1);
}

TEST_F(ProgramTruthTest, TheLibrarysLengthOffsetIsTheH) {
  const ProgramRun run = make_with(
      {spot().withNumber(1).withOffsets(31, 1), drill68().withNumber(2).withOffsets(32, 2)});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string gcode = file_text(program());
  EXPECT_THAT(gcode, ::testing::ContainsRegex("T1 M06\n(.*\n)*G43 H31 Z"));
  EXPECT_THAT(gcode, ::testing::ContainsRegex("T2 M06\n(.*\n)*G43 H32 Z"));
}

// Names built to break things: in the program they stay inside one comment (no "%", ";",
// parentheses, control characters or non-ASCII), on the terminal they are escaped and cut.
TEST_F(ProgramTruthTest, NamesBreakNeitherTheProgramNorTheTerminal) {
  const std::string hostile = "50% Co; (long)\x1b[2J\nM30\n%";
  const fs::path part = scratch_ / "plate %;(1).step";
  fs::copy_file(part_, part);
  writeToolLibrary(appdata(), "Shop.json",
                   {spot().withNumber(1).withDescription(hostile),
                    drill68().withNumber(2).withDescription(std::string(1'000'000, 'D'))});

  const ProgramRun run = make(part, "Shop.json", {"--post", program().string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string gcode = file_text(program());
  EXPECT_EQ(occurrences(gcode, "%"), 2u) << gcode;
  EXPECT_EQ(gcode.find(';'), std::string::npos);
  EXPECT_THAT(gcode, HasSubstr("O1001 (PLATE PCT,<1>)\n"));
  EXPECT_THAT(gcode, HasSubstr("50PCT CO, <LONG> <2J M30 PCT"));
  EXPECT_LT(gcode.size(), 20000u);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_THAT(run.out, HasSubstr("\"50% Co; (long)\\x1b[2J\\nM30\\n%\""));
  EXPECT_LT(run.out.size(), 20000u);

  const ProgramRun show = vantor({"libraries", "show", "Shop.json"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  EXPECT_EQ(show.out.find('\x1b'), std::string::npos);
  EXPECT_THAT(show.out, HasSubstr("50% Co; (long)\\x1b[2J\\nM30\\n%"));
  EXPECT_LT(show.out.size(), 2000u);
}

// A 0.001 mm spot drill would spin at tens of millions of rpm: its operation is left out with
// one warning naming the tool and the value, the program says so, exit 1.
TEST_F(ProgramTruthTest, AToolNoMachineCanRunIsLeftOutWithAWarning) {
  // Without the check against the part, which has its own say about so thin a tool.
  const ProgramRun run =
      make_with({spotDrill(0.001).withNumber(1), drill68().withNumber(2)}, {"--no-verify"});

  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_THAT(run.err, HasSubstr("vantor: warning: T1 spot drill \u00f80.001 mm"));
  EXPECT_THAT(run.err, ::testing::ContainsRegex("left out: spindle speed S[0-9]{8} is beyond what "
                                                "any machine runs \\(at most 100000 rpm\\)"));
  const std::string gcode = file_text(program());
  EXPECT_THAT(gcode, HasSubstr("(NOT POSTED: CENTER DRILL <NORMAL HOLES> - TOOL T1 SPOT DRILL"));
  EXPECT_THAT(gcode, Not(HasSubstr("T1 M06")));
  EXPECT_THAT(gcode, HasSubstr("T2 M06"));
}

}  // namespace
}  // namespace vantor::testing
