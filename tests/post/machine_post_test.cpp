// Programs for the bundled machines and for definitions written by the test, read back: the
// words each dialect knows and what they mean, speed and feed limits, tool changes without a
// changer, rigid tapping, helices as straight moves, line numbers; and the definitions' keys.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gcode_reader.h"
#include "host/post/gcode_post.h"
#include "host/post/machine_catalogue.h"
#include "host/post/machine_definition.h"
#include "host/post/machine_limits.h"
#include "sample_program.h"

namespace post_test {
namespace {

using host::post::loadMachine;
using host::post::MachineDefinition;
using host::post::machineFromJson;
using host::post::postProgram;
using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using toolpath_test::generateAll;
using toolpath_test::readProgram;
using toolpath_test::sampleOperations;

MachineDefinition bundled(const std::string& name) {
  return loadMachine(name, host::post::bundledMachinesFolder());
}

std::string posted(const MachineDefinition& machine, std::vector<std::string>* notes = nullptr) {
  return postProgram(generateAll(sampleOperations()), {"Plate", machine}, notes);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Blocks without their comments.
std::vector<std::string> blocksOf(const std::string& program) {
  std::vector<std::string> blocks;
  for (std::string line : linesOf(program)) {
    line = std::regex_replace(line, std::regex(R"(\(.*\)|;.*$)"), "");
    if (line.find_first_not_of(' ') != std::string::npos) {
      blocks.push_back(line);
    }
  }
  return blocks;
}

TEST(MachinePost, FanucIsTheProgramWithoutAMachine) {
  const auto operations = generateAll(sampleOperations());
  EXPECT_EQ(postProgram(operations, {"Plate", bundled("fanuc")}),
            postProgram(operations, {"Plate", {}}));
}

// What each dialect writes and must never write; the sample's chamfer dwells 2 s.
TEST(MachinePost, EachDialectWritesOnlyWordsItsControlReads) {
  struct Case {
    std::string machine;
    std::vector<std::string> has;
    std::string never;  // a pattern no block may match
  };
  const std::vector<Case> cases = {
      {"fanuc",
       {"O1001 (PLATE)", "G82 ", " P2000 F", "T1 M06", "G43 H1 ", "G53 G00 Z0."},
       R"(P2\.|M29|G28)"},
      {"haas",
       {"O01001 (PLATE)", " P2.000 F", "T1 M06", "G91 G28 Z0.", "G91 G28 X0. Y0."},
       R"(P2000|M29|G53)"},
      {"linuxcnc", {"(PLATE)", " P2.000 F", "G84 ", " P0.000 F", "G43 H1 "}, R"(^O|P2000|M29)"},
      {"mach3", {"N10 G90 G17 G21", " P2.000 F"}, R"(^O|^%|M29)"},
      {"grbl",
       {"; PLATE", "M0\n", "; LOAD T1 SPOT DRILL", "G4 P2.000", "G1 Z", "M4\n"},
       R"(^O|^%|G43|M0?6|G8[1-4] |G7[34]|G9[89]|G00|M03|\()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    const std::string program = posted(bundled(c.machine));
    for (const std::string& text : c.has) {
      EXPECT_THAT(program, HasSubstr(text));
    }
    const std::regex never(c.never);
    for (const std::string& block : blocksOf(program)) {
      EXPECT_FALSE(std::regex_search(block, never)) << block;
    }
  }
}

TEST(MachinePost, FanucAndHaasProgramsPassTheStrictReader) {
  for (const std::string name : {"fanuc", "haas"}) {
    SCOPED_TRACE(name);
    EXPECT_THAT(readProgram(posted(bundled(name)), 10.0).errors, IsEmpty());
  }
}

TEST(MachinePost, SpeedAboveTheMaximumComesDownWithTheFeedsKeepingTheFeedPerTurn) {
  MachineDefinition slow;
  slow.maxSpindleRpm = 1000.0;
  std::vector<std::string> notes;
  const std::string program = posted(slow, &notes);
  const auto read = readProgram(program, 10.0);
  ASSERT_THAT(read.errors, IsEmpty()) << program;
  for (const auto& hole : read.program.drilled) {
    EXPECT_LE(hole.spindle, 1000);
    if (hole.cycle == 84) {
      EXPECT_NEAR(hole.feed, hole.spindle * 1.25, 0.05);  // still one pitch per turn
    }
    if (hole.tool == 2) {
      EXPECT_NEAR(hole.feed, 120.0 / 1200.0 * 1000.0, 0.05);  // 0.1 mm per turn as before
    }
  }
  // The thread mill (5000 rpm), the end mill (4775 rpm) and the drills (1200 rpm) slow down;
  // the spot drill and the tap at 1000 and 400 rpm do not.
  EXPECT_EQ(notes.size(), 5u);
  std::size_t comments = 0;
  for (const std::string& line : linesOf(program)) {
    comments += line.rfind("(LIMITED: ", 0) == 0;
  }
  EXPECT_EQ(comments, notes.size());
  EXPECT_THAT(notes.front(), HasSubstr("spindle 1200 rpm above the fanuc machine's 1000 rpm"));
}

TEST(MachinePost, FeedsAboveTheMaximumComeDownWithTheSpeed) {
  MachineDefinition machine;
  machine.maxFeed = 100.0;
  const auto limited =
      host::post::withinMachineLimits(generateAll(sampleOperations()), machine).operations;
  const auto original = generateAll(sampleOperations());
  for (std::size_t i = 0; i < limited.size(); ++i) {
    if (!limited[i].ok()) {
      continue;
    }
    const auto& path = *limited[i].toolpath;
    const auto& before = *original[i].toolpath;
    const double feed = path.cycle ? path.cycle->feed : path.moves.back().feed;
    const double feedBefore = before.cycle ? before.cycle->feed : before.moves.back().feed;
    EXPECT_LE(feed, 100.0 + 1e-9) << path.operationName;
    EXPECT_NEAR(feed / path.spindleSpeed, feedBefore / before.spindleSpeed, 1e-12)
        << path.operationName;
  }
}

TEST(MachinePost, WithoutAToolChangerTheProgramStopsForEachToolWithItsName) {
  MachineDefinition manual = machineFromJson(R"({"dialect": "mach3", "toolChanger": false})");
  const auto lines = linesOf(posted(manual));
  int stops = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_THAT(lines[i], Not(HasSubstr("M06")));
    if (lines[i] == "M00") {
      ++stops;
      ASSERT_GE(i, 2u);
      EXPECT_THAT(lines[i - 2], ContainsRegex(R"(^\(LOAD T[0-9]+ )"));
      EXPECT_THAT(lines[i - 1], HasSubstr("MEASURE ITS LENGTH INTO OFFSET H"));
    }
  }
  EXPECT_EQ(stops, 8);  // one per tool change of the sample
}

TEST(MachinePost, RigidTappingOnFanucSetsM29WithTheSpeedRightBeforeTheCycle) {
  MachineDefinition rigid;
  rigid.rigidTapping = true;
  const auto lines = linesOf(posted(rigid));
  int taps = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find("G84") != std::string::npos) {
      ++taps;
      EXPECT_EQ(lines[i - 1], "M29 S400");
    }
  }
  EXPECT_EQ(taps, 1);
  EXPECT_THAT(readProgram(posted(rigid), 10.0).errors, IsEmpty());
}

TEST(MachinePost, HelicesAsStraightMovesStayOnTheHelix) {
  MachineDefinition machine;
  machine.helicalArcs = false;
  const std::string program = posted(machine);
  const auto read = readProgram(program, 10.0);
  ASSERT_THAT(read.errors, IsEmpty());
  for (const auto& arc : read.program.arcs) {
    EXPECT_NEAR(arc.to.z, arc.from.z, 1e-9) << "only flat arcs stay arcs";
  }
  // The thread mill's helices at (70, 40): radii 1.2 and 1.5 mm.
  int onHelix = 0;
  for (const auto& end : read.program.feedEnds) {
    const double r = std::hypot(end.x - 70.0, end.y - 40.0);
    if (std::abs(end.x - 70.0) < 3.0 && std::abs(end.y - 40.0) < 3.0 && r > 0.5) {
      EXPECT_TRUE(std::abs(r - 1.2) < 1.5e-3 || std::abs(r - 1.5) < 1.5e-3) << r;
      ++onHelix;
    }
  }
  EXPECT_GT(onHelix, 2 * 8 * 16);  // two passes of 8 turns, many chords a turn
}

TEST(MachinePost, LineNumbersCountUpBlockByBlockAndLeaveCommentsAlone) {
  MachineDefinition machine;
  machine.lineNumbers = true;
  machine.lineNumberStep = 5;
  long long expected = 5;
  for (const std::string& line : linesOf(posted(machine))) {
    if (line == "%" || line.front() == '(' || line.front() == 'O') {
      continue;
    }
    EXPECT_THAT(line, ::testing::StartsWith("N" + std::to_string(expected) + " "));
    expected += 5;
  }
}

TEST(MachinePost, AToolNumberTheMachineDoesNotHaveIsRefused) {
  MachineDefinition small;
  small.name = "small";
  small.maxToolNumber = 5;
  try {
    posted(small);
    FAIL() << "posted with T7 on a 5-tool machine";
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(),
                AllOf(HasSubstr("T7"), HasSubstr("small machine's tool numbers 1-5")));
  }
}

TEST(MachineDefinitions, EveryBundledMachineLoadsAndReadsBackAsWritten) {
  const auto folder = host::post::bundledMachinesFolder();
  EXPECT_THAT(host::post::machineNames(folder),
              ::testing::ElementsAre("fanuc", "grbl", "haas", "linuxcnc", "mach3"));
  for (const std::string& name : host::post::machineNames(folder)) {
    const MachineDefinition machine = loadMachine(name, folder);
    EXPECT_EQ(host::post::machineToJson(machineFromJson(host::post::machineToJson(machine))),
              host::post::machineToJson(machine));
  }
}

TEST(MachineDefinitions, KeysLeftOutTakeTheDialectsUsualValues) {
  const MachineDefinition grbl = machineFromJson(R"({"dialect": "grbl", "name": "router"})");
  EXPECT_FALSE(grbl.toolChanger);
  EXPECT_FALSE(grbl.cannedCycles);
  EXPECT_EQ(grbl.coolantOn, "M8");
  const MachineDefinition haas = machineFromJson(R"({"dialect": "haas"})");
  EXPECT_TRUE(haas.toolChanger);
  EXPECT_EQ(haas.programNumber, 1001);
}

TEST(MachineDefinitions, AFaultyDefinitionIsRefusedNamingItsKey) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"name": "x"})", "\"dialect\": missing"},
      {R"({"dialect": "heidenhain"})", "\"dialect\""},
      {R"({"dialect": "fanuc", "maxSpindel": 100})", "\"maxSpindel\": not a key"},
      {R"({"dialect": "fanuc", "maxSpindleRpm": "fast"})", "\"maxSpindleRpm\""},
      {R"({"dialect": "fanuc", "maxFeed": 0})", "\"maxFeed\""},
      {R"({"dialect": "fanuc", "decimals": 2.5})", "\"decimals\""},
      {R"({"dialect": "grbl", "toolChanger": true})", "\"toolChanger\": the grbl dialect"},
      {R"({"dialect": "grbl", "cannedCycles": true})", "\"cannedCycles\""},
      {R"({"dialect": "linuxcnc", "rigidTapping": true})", "\"rigidTapping\""},
      {R"({"dialect": "linuxcnc", "programNumber": 5})", "\"programNumber\""},
      {R"({"dialect": "fanuc", "programNumber": 12345})", "\"programNumber\""},
      {R"({"dialect": "fanuc", "safeStart": "G90 G17 G20"})", "\"safeStart\""},
      {R"({"dialect": "fanuc", "safeStart": "G90 G17 G21 G01"})", "\"safeStart\""},
      {R"({"dialect": "fanuc", "coolantOn": "M50"})", "\"coolantOn\""},
      {R"({"dialect": "fanuc", "coolantOn": ""})", "\"coolantOff\""},
      {R"({"dialect": "fanuc", "minToolNumber": 9, "maxToolNumber": 3})", "\"minToolNumber\""},
      {R"({"dialect": "fanuc", "homeReturn": "G30"})", "\"homeReturn\""},
      {R"({"dialect": "fanuc", "fileExtension": "nc"})", "\"fileExtension\""},
      {R"({"dialect": "fanuc", "name": "My Mill"})", "\"name\""},
      {R"([1, 2])", "JSON object"},
      {R"({"dialect": )", "not JSON"},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(json);
    try {
      machineFromJson(json);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), HasSubstr(expected));
    }
  }
}

TEST(MachineDefinitions, AnUnknownNameListsTheMachinesThereAre) {
  try {
    bundled("okuma");
    FAIL() << "found okuma";
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), HasSubstr("the machines are: fanuc, grbl, haas, linuxcnc, mach3"));
  }
}

}  // namespace
}  // namespace post_test
