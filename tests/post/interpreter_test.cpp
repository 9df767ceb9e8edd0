// Programs posted for every bundled machine from the Hole Maker's toolpaths on real parts, read
// by LinuxCNC's own interpreter (rs274): what the control would do, checked against the holes
// the add-in found and the depths and radii the operations ask for.
//
// The interpreter reads the linuxcnc, mach3 and grbl programs as their controls do. Where the
// other dialects' words mean something else to it, the words are translated first, and the
// project's own strict reader checks the program as written:
//   fanuc: a dwell's P is in milliseconds (P2000), LinuxCNC's in seconds; M29 (rigid tapping)
//          is no LinuxCNC code and is left out.
//   haas:  O01001 names the program (LinuxCNC reads past it); G84 taps rigidly on a Haas and
//          with a floating holder in LinuxCNC, the same tip path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gcode_reader.h"
#include "hole_maker_fixture.h"
#include "host/occt/part_builder.h"
#include "host/post/gcode_post.h"
#include "host/post/machine_catalogue.h"
#include "host/post/machine_limits.h"
#include "host/post/tool_numbers.h"
#include "rs274_run.h"

namespace post_test {
namespace {

using host::cam::toolpath::GenerationResult;
using host::cam::toolpath::MachiningKind;
using host::post::MachineDefinition;
using Kind = CanonEvent::Kind;
using ::testing::IsEmpty;

constexpr double kClose = 1.5e-3;  // three decimals on the program, four in the canon output

// Moves this high are the machine's home returns, not the tool near the part.
constexpr double kHomeMoves = 500.0;

struct FoundHole {
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;
};

// What a program must do, from the found holes and the operations.
struct Expectation {
  double partTop = 0.0;
  std::vector<FoundHole> holes;
  std::vector<GenerationResult> operations;  // within the machine's limits
  std::vector<long long> toolNumbers;
};

double toolLength(long long number) {
  return 50.0 + 2.0 * static_cast<double>(number);
}

std::vector<TableTool> toolTable(const std::vector<long long>& numbers) {
  std::set<long long> distinct(numbers.begin(), numbers.end());
  distinct.erase(0);
  std::vector<TableTool> table;
  for (long long number : distinct) {
    table.push_back({number, toolLength(number)});
  }
  return table;
}

// The program as LinuxCNC must read it to do what the machine's control does.
std::string forLinuxCnc(const std::string& program, const MachineDefinition& machine) {
  if (machine.dialect != host::post::Dialect::Fanuc) {
    return program;
  }
  static const std::regex milliseconds(R"(P(\d+))");
  std::string translated;
  std::istringstream lines(program);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("M29", 0) == 0) {
      continue;
    }
    std::smatch match;
    if ((line.find("G82") != std::string::npos || line.find("G04") != std::string::npos) &&
        std::regex_search(line, match, milliseconds)) {
      line = match.prefix().str() + "P" + std::to_string(std::stod(match[1]) / 1000.0) +
             match.suffix().str();
    }
    translated += line + "\n";
  }
  return translated;
}

bool near(double a, double b) {
  return std::abs(a - b) < kClose;
}

bool isMotion(const CanonEvent& event) {
  return event.kind == Kind::Traverse || event.kind == Kind::Feed || event.kind == Kind::Arc;
}

// Where each cut happens and with which tool, from the interpreter's calls; breaches of the
// tool state (spindle off, length offset of another tool, no stop to load a tool) are errors.
struct Cut {
  CanonEvent event;
  Tip from;
  long long tool = 0;
};

std::vector<Cut> cutsOf(const std::vector<CanonEvent>& events, const std::string& program,
                        const MachineDefinition& machine, std::vector<std::string>& errors) {
  // Without a tool changer, each stop loads the tool the comment before it names (read from
  // the program: the interpreter does not pass ';' comments on).
  static const std::regex load(R"(LOAD T(\d+) )");
  std::vector<long long> loads;
  for (std::sregex_iterator it(program.begin(), program.end(), load), end; it != end; ++it) {
    loads.push_back(std::stoll((*it)[1]));
  }
  std::size_t stops = 0;
  std::vector<Cut> cuts;
  long long tool = 0;
  double offset = 0.0;
  bool spindle = false;
  std::set<long long> checked;
  Tip at{0.0, 0.0, 1e9};
  for (const CanonEvent& event : events) {
    switch (event.kind) {
      case Kind::ChangeTool:
        tool = event.tool;
        break;
      case Kind::ProgramStop:
        if (!machine.toolChanger && stops < loads.size()) {
          tool = loads[stops++];
        }
        break;
      case Kind::ToolLengthOffset:
        offset = event.value;
        break;
      case Kind::SpindleClockwise:
      case Kind::SpindleCounterClockwise:
        spindle = true;
        break;
      case Kind::SpindleStop:
        spindle = false;
        break;
      default:
        break;
    }
    if (event.kind == Kind::Feed || event.kind == Kind::Arc) {
      if (checked.insert(tool).second) {
        if (tool == 0) {
          errors.push_back("a cut before any tool was loaded");
        }
        if (!spindle) {
          errors.push_back("T" + std::to_string(tool) + " cuts before the spindle runs");
        }
        const bool lengthWord = machine.dialect != host::post::Dialect::Grbl;
        if (lengthWord && std::abs(offset - toolLength(tool)) > 1e-6) {
          errors.push_back("T" + std::to_string(tool) + " cuts without its length offset");
        }
      }
      cuts.push_back({event, at, tool});
    }
    if (isMotion(event)) {
      at = event.to;
    }
  }
  return cuts;
}

struct Thread {
  double nominal = 0.0;
  double pitch = 0.0;
  double tapDrill = 0.0;
};

// The thread an operation such as "Thread (Mill) M8x1.25" cuts.
Thread threadOf(const std::string& name) {
  static const std::map<std::string, double> tapDrills = {
      {"M5x0.8", 4.2}, {"M6x1.0", 5.0}, {"M8x1.25", 6.8}, {"M10x1.5", 8.5}};
  static const std::regex size(R"(M(\d+(\.\d+)?)x(\d+(\.\d+)?))");
  std::smatch match;
  if (!std::regex_search(name, match, size) || tapDrills.count(match[0]) == 0) {
    return {};
  }
  return {std::stod(match[1]), std::stod(match[3]), tapDrills.at(match[0])};
}

// How far an arc climbs per turn.
double climbPerTurn(const Tip& from, const CanonEvent& arc) {
  const double a0 = std::atan2(from.y - arc.centreY, from.x - arc.centreX);
  const double a1 = std::atan2(arc.to.y - arc.centreY, arc.to.x - arc.centreX);
  double sweep = arc.counterClockwise ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-9) {
    sweep += 2.0 * std::numbers::pi;
  }
  return std::abs(arc.to.z - from.z) / sweep * 2.0 * std::numbers::pi;
}

const FoundHole* holeAt(const Expectation& expected, double x, double y, double slack) {
  for (const FoundHole& hole : expected.holes) {
    if (std::hypot(x - hole.x, y - hole.y) <= hole.radius + slack) {
      return &hole;
    }
  }
  return nullptr;
}

void checkHolesDepthsAndRadii(const std::vector<Cut>& cuts, const Expectation& expected,
                              std::vector<std::string>& errors) {
  for (const FoundHole& hole : expected.holes) {
    bool visited = false;
    for (const Cut& cut : cuts) {
      const bool there = cut.event.kind == Kind::Arc
                             ? near(cut.event.centreX, hole.x) && near(cut.event.centreY, hole.y)
                             : near(cut.event.to.x, hole.x) && near(cut.event.to.y, hole.y);
      visited |= there && cut.event.to.z < expected.partTop;
    }
    if (!visited) {
      errors.push_back("hole at " + std::to_string(hole.x) + ", " + std::to_string(hole.y) +
                       " not machined");
    }
  }

  for (std::size_t i = 0; i < expected.operations.size(); ++i) {
    const GenerationResult& operation = expected.operations[i];
    if (!operation.ok()) {
      continue;
    }
    const auto& path = *operation.toolpath;
    const long long tool = expected.toolNumbers[i];
    if (path.cycle) {
      for (const auto& point : path.cycle->points) {
        double deepest = 1e9;
        for (const Cut& cut : cuts) {
          if (cut.tool == tool && cut.event.kind == Kind::Feed &&
              near(cut.event.to.x, point.at.x) && near(cut.event.to.y, point.at.y)) {
            deepest = std::min(deepest, cut.event.to.z);
          }
        }
        // The deepest of this tool's operations at this hole is the deepest it may go.
        double asked = point.z;
        for (std::size_t j = 0; j < expected.operations.size(); ++j) {
          if (expected.toolNumbers[j] == tool && expected.operations[j].ok() &&
              expected.operations[j].toolpath->cycle) {
            for (const auto& other : expected.operations[j].toolpath->cycle->points) {
              if (near(other.at.x, point.at.x) && near(other.at.y, point.at.y)) {
                asked = std::min(asked, other.z);
              }
            }
          }
        }
        if (!near(deepest, asked)) {
          errors.push_back(path.operationName + ": tip at " + std::to_string(deepest) +
                           " instead of " + std::to_string(asked) + " at " +
                           std::to_string(point.at.x) + ", " + std::to_string(point.at.y));
        }
      }
      continue;
    }
    const double toolRadius = path.tool.diameter / 2.0;
    for (const auto& hole : path.holes) {
      double widest = 0.0;
      double climb = 0.0;
      for (const Cut& cut : cuts) {
        if (cut.tool != tool || cut.event.kind != Kind::Arc ||
            !near(cut.event.centreX, hole.at.x) || !near(cut.event.centreY, hole.at.y)) {
          continue;
        }
        const double radius = std::hypot(cut.event.to.x - hole.at.x, cut.event.to.y - hole.at.y);
        if (radius > widest + kClose) {
          widest = radius;
          climb = 0.0;
        }
        if (near(radius, widest)) {
          climb = std::max(climb, climbPerTurn(cut.from, cut.event));
        }
      }
      const FoundHole* found = holeAt(expected, hole.at.x, hole.at.y, 0.0);
      if (path.kind == MachiningKind::ThreadMill) {
        // The thread's crest: the modelled hole widened by what the standard tap drill leaves
        // to the nominal diameter.
        const Thread thread = threadOf(path.operationName);
        const double crest =
            found == nullptr ? 0.0 : found->radius + (thread.nominal - thread.tapDrill) / 2.0;
        if (!near(widest + toolRadius, crest) || !near(climb, thread.pitch)) {
          errors.push_back(path.operationName + ": helix of radius " + std::to_string(widest) +
                           " climbing " + std::to_string(climb) + " per turn");
        }
      } else if (found == nullptr || widest + toolRadius > found->radius + kClose ||
                 (path.operationName.find("Finishing") != std::string::npos &&
                  !near(widest + toolRadius, found->radius))) {
        errors.push_back(path.operationName + ": bore helix of radius " + std::to_string(widest));
      }
    }
  }
}

// Below the part's top the tip stays inside a hole, and moves across only within one hole.
void checkNothingBelowTheTopOutsideAHole(const std::vector<CanonEvent>& events,
                                         const Expectation& expected,
                                         std::vector<std::string>& errors) {
  Tip at{0.0, 0.0, 1e9};
  for (const CanonEvent& event : events) {
    if (!isMotion(event)) {
      continue;
    }
    const Tip from = at;
    at = event.to;
    if (event.to.z >= expected.partTop - 1e-6 && from.z >= expected.partTop - 1e-6) {
      continue;
    }
    const FoundHole* end = holeAt(expected, event.to.x, event.to.y, kClose);
    const FoundHole* start = holeAt(expected, from.x, from.y, kClose);
    const bool across = !near(from.x, event.to.x) || !near(from.y, event.to.y);
    if (end == nullptr || (across && start != end)) {
      errors.push_back(event.text + " to " + std::to_string(event.to.x) + ", " +
                       std::to_string(event.to.y) + ", " + std::to_string(event.to.z) +
                       " is below the part's top outside a hole");
      return;
    }
  }
}

class InterpretedPrograms : public vantor::testing::HoleMakerTest {
 protected:
  void SetUp() override {
    HoleMakerTest::SetUp();
    if (!rs274Available()) {
      GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
    }
    installExampleLibrary();
    loadAddin();
  }

  // Presses "Hole Maker" on the document in front with everything ticked, as the demo does.
  std::vector<GenerationResult> makeEverything() {
    openHoleMaker();
    driver().pick("materialPreset", "AL6061 (Al-Mg-Si)");
    driver().pick("toolLibrary", "tools.json");
    driver().tick("createNormalDrillingOps", true);
    driver().tick("createThreadCuttingOps", true);
    driver().pick("minThreadCut", "M8x1.25");
    driver().pick("maxThreadCut", "M10x1.5");
    driver().tick("createTappingOps", true);
    driver().tick("createBoreMillingOps", true);
    driver().type("roughingDiaInput", "8");
    driver().type("finishingDiaInput", "10");
    driver().tick("createChamferOps", true);
    driver().type("chamferSpotDrillDia", "10");
    driver().pressOk();
    EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
    return driver().toolpaths();
  }

  std::vector<FoundHole> foundHoles() {
    std::vector<FoundHole> holes;
    for (const auto& hole : host().foundHoles()) {
      holes.push_back({hole.faces.front().axisPoint[0], hole.faces.front().axisPoint[1],
                       hole.diametersCm.front() * 5.0});
    }
    return holes;
  }

  // Posts for every bundled machine and checks what the interpreter makes of each program.
  void checkEveryMachine(double partTop) {
    const auto toolpaths = makeEverything();
    ASSERT_FALSE(toolpaths.empty());
    const auto holes = foundHoles();
    ASSERT_FALSE(holes.empty());
    const auto folder = host::post::bundledMachinesFolder();
    const auto names = host::post::machineNames(folder);
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const MachineDefinition machine = host::post::loadMachine(name, folder);
      const std::string program = host::post::postProgram(toolpaths, {"Plate", machine});
      Expectation expected{
          partTop, holes, host::post::withinMachineLimits(toolpaths, machine).operations, {}};
      expected.toolNumbers = host::post::toolNumbers(expected.operations);

      if (machine.dialect == host::post::Dialect::Fanuc ||
          machine.dialect == host::post::Dialect::Haas) {
        // Across at the part's top; an R plane over its own hole may sit lower (the
        // interpreter's moves show it stays inside the hole).
        const toolpath_test::SafeHeight safe = [partTop](const toolpath_test::Xyz& from,
                                                         const toolpath_test::Xyz& to) {
          return from.x == to.x && from.y == to.y ? -1e9 : partTop;
        };
        EXPECT_THAT(toolpath_test::readProgram(program, safe).errors, IsEmpty());
      }
      const InterpreterRun run =
          runRs274(forLinuxCnc(program, machine), toolTable(expected.toolNumbers));
      ASSERT_EQ(run.exitCode, 0) << run.messages;
      EXPECT_EQ(run.messages, "");
      std::vector<std::string> errors;
      const std::vector<Cut> cuts = cutsOf(run.events, program, machine, errors);
      checkHolesDepthsAndRadii(cuts, expected, errors);
      checkNothingBelowTheTopOutsideAHole(run.events, expected, errors);
      EXPECT_THAT(errors, IsEmpty());
      programs_[name] = run.events;
    }
  }

  std::map<std::string, std::vector<CanonEvent>> programs_;
};

// The tip's path near the part: moves that go somewhere, without the home returns (their
// height depends on the tool length offset, which GRBL does not have).
std::vector<CanonEvent> tipPath(const std::vector<CanonEvent>& events) {
  std::vector<CanonEvent> path;
  Tip at{0.0, 0.0, 1e9};
  for (const CanonEvent& event : events) {
    if (!isMotion(event)) {
      continue;
    }
    const bool moves =
        !near(at.x, event.to.x) || !near(at.y, event.to.y) || !near(at.z, event.to.z);
    at = event.to;
    if (moves && event.to.z < kHomeMoves) {
      path.push_back(event);
    }
  }
  return path;
}

// A move with its end point to the micrometre (GRBL's program has three decimals).
std::string describe(const CanonEvent& event) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f", event.text.c_str(), event.to.x + 0.0,
                event.to.y + 0.0, event.to.z + 0.0);
  return text;
}

// Plate 100 x 60 x 12 mm, top at z = 12: plain, tapped (M6 through, M8 blind), thread-milled
// (M10) and counterbored holes.
host::occt::PartBuilder mixedPlate() {
  return host::occt::PartBuilder()
      .plate(100.0, 60.0, 12.0)
      .throughHole(12.0, 12.0, 6.6)
      .blindHole(35.0, 12.0, 8.0, 8.0)
      .counterbore(65.0, 15.0, 11.0, 5.0, 6.6)
      .throughHole(12.0, 45.0, 5.035)
      .blindHole(40.0, 45.0, 6.830, 10.0)
      .throughHole(75.0, 45.0, 8.526);
}

TEST_F(InterpretedPrograms, DemoPartOnEveryMachine) {
  host().openStep(VANTOR_TEST_DEMO_PART);
  checkEveryMachine(20.0);
}

TEST_F(InterpretedPrograms, TappedThreadMilledBoredAndChamferedPlateOnEveryMachine) {
  openPart(mixedPlate());
  checkEveryMachine(12.0);
  if (HasFatalFailure()) {
    return;
  }
  // GRBL has no drilling cycles: its plain moves make the tip path LinuxCNC makes of the
  // cycles, point for point.
  const auto grbl = tipPath(programs_.at("grbl"));
  const auto linuxcnc = tipPath(programs_.at("linuxcnc"));
  for (std::size_t i = 0; i < std::max(grbl.size(), linuxcnc.size()); ++i) {
    ASSERT_LT(i, grbl.size()) << "GRBL ends before " << describe(linuxcnc[i]);
    ASSERT_LT(i, linuxcnc.size()) << "GRBL goes on to " << describe(grbl[i]);
    ASSERT_EQ(describe(grbl[i]), describe(linuxcnc[i])) << "move " << i;
  }
}

}  // namespace
}  // namespace post_test
