#include "host/post/gcode_post.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "comment_text.h"
#include "cycle_expansion.h"
#include "dialect.h"
#include "host/post/gcode_number.h"
#include "host/post/machine_limits.h"
#include "host/post/tool_numbers.h"

namespace host::post {

using cam::toolpath::CycleKind;
using cam::toolpath::DrillCycle;
using cam::toolpath::GenerationResult;
using cam::toolpath::Move;
using cam::toolpath::MoveKind;
using cam::toolpath::Point3;
using cam::toolpath::Toolpath;
using detail::CycleStep;
using detail::DialectWords;

namespace {

// How far a chord of a helix written as straight moves may stray from it, mm.
constexpr double kHelixTolerance = 0.002;
// Line numbers stay within five digits and start over after.
constexpr long long kLastLineNumber = 99999;

int cycleCode(CycleKind kind) {
  switch (kind) {
    case CycleKind::Drilling:
      return 81;
    case CycleKind::CounterBoring:
      return 82;
    case CycleKind::DeepDrilling:
      return 83;
    case CycleKind::ChipBreaking:
      return 73;
    case CycleKind::RightTapping:
      return 84;
    case CycleKind::LeftTapping:
      return 74;
  }
  return 81;
}

// Writes blocks in the machine's dialect and keeps the modal state needed to leave out what is
// already in force.
class ProgramWriter {
 public:
  explicit ProgramWriter(const MachineDefinition& machine)
      : machine_(machine), words_(detail::dialectWords(machine.dialect)) {}

  std::string text() const { return out_.str(); }

  // A block, numbered when the machine numbers its blocks.
  void line(const std::string& block) {
    if (machine_.lineNumbers) {
      lineNumber_ += machine_.lineNumberStep;
      if (lineNumber_ > kLastLineNumber) {
        lineNumber_ = machine_.lineNumberStep;
      }
      out_ << 'N' << lineNumber_ << ' ';
    }
    out_ << block << '\n';
  }
  void unnumbered(const std::string& text) { out_ << text << '\n'; }
  void comment(const std::string& text) { unnumbered(commentBlock(text)); }
  std::string commentBlock(const std::string& text) const {
    return words_.semicolonComments ? "; " + detail::commentText(text)
                                    : "(" + detail::commentText(text) + ")";
  }

  std::string g(int number) const { return detail::code(words_, 'G', number); }
  std::string m(int number) const { return detail::code(words_, 'M', number); }
  std::string coord(char word, double value) const {
    return std::string(1, word) + fixedNumber(value, machine_.decimals);
  }
  std::string feed(double value) const { return "F" + fixedNumber(value, 1); }
  std::string dwell(double seconds) const {
    return "P" + (words_.dwellMilliseconds ? std::to_string(std::llround(seconds * 1000.0))
                                           : fixedNumber(seconds, 3));
  }

  void start(const std::string& programName, int programNumber) {
    if (words_.percentFraming) {
      unnumbered("%");
    }
    if (words_.programNumber) {
      char number[16];
      std::snprintf(number, sizeof number, "O%0*d", words_.programNumberDigits, programNumber);
      unnumbered(number + (" " + commentBlock(programName)));
    } else {
      comment(programName);
    }
  }

  void end() {
    line(g(49));
    returnHome("X0. Y0.");
    line(m(30));
    if (words_.percentFraming) {
      unnumbered("%");
    }
  }

  // Tool change with the spindle and coolant off and Z at the machine's home first; without a
  // tool changer the program stops for the operator to load the tool and set its length.
  void changeTool(const ToolCall& call, const std::string& toolText) {
    endSpindle();
    if (machine_.toolChanger) {
      line("T" + std::to_string(call.number) + " " + m(6));
    } else {
      comment("LOAD " + toolText);
      comment(words_.toolLengthWord
                  ? "MEASURE ITS LENGTH INTO OFFSET H" + std::to_string(call.lengthOffset) +
                        ", THEN PRESS CYCLE START"
                  : "TOUCH OFF OR PROBE ITS LENGTH AT Z, THEN PRESS CYCLE START");
      line(m(0));
    }
    position_.reset();
    lengthCompensated_ = false;
    lengthOffset_ = call.lengthOffset;
  }

  void startSpindle(double rpm, bool clockwise) {
    const long long speed = std::llround(rpm);
    if (spindle_ && *spindle_ == speed && spindleClockwise_ == clockwise) {
      return;
    }
    line("S" + std::to_string(speed) + " " + m(clockwise ? 3 : 4));
    spindle_ = speed;
    spindleClockwise_ = clockwise;
  }

  void endSpindle() {
    if (coolant_) {
      line(machine_.coolantOff);
      coolant_ = false;
    }
    if (spindle_) {
      line(m(5));
      spindle_.reset();
    }
    if (!atHome_) {
      home();
    }
    position_.reset();
  }

  void home() {
    returnHome("Z0.");
    atHome_ = true;
  }

  // Moves to the first point of an operation: up to the clearance height, across, down to it
  // with the tool length compensation switched on for a freshly loaded tool.
  void approach(double x, double y, double clearanceZ, bool coolant) {
    atHome_ = false;
    if (position_ && position_->z < clearanceZ) {
      line(g(0) + " " + coord('Z', clearanceZ));
      position_->z = clearanceZ;
    }
    line(g(0) + " " + g(54) + " " + coord('X', x) + " " + coord('Y', y));
    if (!lengthCompensated_ && words_.toolLengthWord) {
      line(g(43) + " H" + std::to_string(lengthOffset_) + " " + coord('Z', clearanceZ));
    } else if (!lengthCompensated_ || !position_ || position_->z != clearanceZ) {
      line(g(0) + " " + coord('Z', clearanceZ));
    }
    lengthCompensated_ = true;
    position_ = Point3{x, y, clearanceZ};
    const bool wanted = coolant && !machine_.coolantOn.empty();
    if (wanted && !coolant_) {
      line(machine_.coolantOn);
      coolant_ = true;
    } else if (!wanted && coolant_) {
      line(machine_.coolantOff);
      coolant_ = false;
    }
  }

  void cycle(const DrillCycle& cycle, double clearanceZ) {
    if (machine_.cannedCycles) {
      cannedCycle(cycle);
    } else {
      expandedCycle(cycle);
    }
    line(g(0) + " " + coord('Z', clearanceZ));
    position_->z = clearanceZ;
    feed_.reset();
  }

  void move(const Move& move) {
    const bool helix = (move.kind == MoveKind::ArcCW || move.kind == MoveKind::ArcCCW) &&
                       coord('Z', move.to.z) != coord('Z', position_->z);
    if (helix && !machine_.helicalArcs) {
      for (const Point3& point : detail::helixPoints(*position_, move, kHelixTolerance)) {
        straight(MoveKind::Feed, point, move.feed);
      }
      return;
    }
    if (move.kind == MoveKind::Rapid || move.kind == MoveKind::Feed) {
      straight(move.kind, move.to, move.feed);
      return;
    }
    const Point3 from = *position_;
    // Arcs always give the whole end point and the centre.
    const std::string block = g(move.kind == MoveKind::ArcCW ? 2 : 3) + " " +
                              coord('X', move.to.x) + " " + coord('Y', move.to.y) + " " +
                              coord('Z', move.to.z) + " " + coord('I', move.centre.x - from.x) +
                              " " + coord('J', move.centre.y - from.y);
    line(block + feedWord(move.feed));
    position_ = move.to;
  }

 private:
  // " F.." when the feed changes, else nothing.
  std::string feedWord(double value) {
    const std::string f = feed(value);
    if (feed_ && *feed_ == f) {
      return "";
    }
    feed_ = f;
    return " " + f;
  }

  void straight(MoveKind kind, const Point3& to, double feedRate) {
    std::string block = g(kind == MoveKind::Rapid ? 0 : 1);
    bool any = false;
    auto axis = [&](char word, double target, double current) {
      const std::string now = coord(word, target);
      if (now != coord(word, current)) {
        block += " " + now;
        any = true;
      }
    };
    axis('X', to.x, position_->x);
    axis('Y', to.y, position_->y);
    axis('Z', to.z, position_->z);
    if (!any) {
      return;
    }
    line(kind == MoveKind::Rapid ? block : block + feedWord(feedRate));
    position_ = to;
  }

  // The canned cycle over its points, each with its own R plane. A point whose way from the
  // previous one is blocked ends the cycle, rises above the obstacle and starts it again.
  void cannedCycle(const DrillCycle& cycle) {
    std::string lastZ, lastR;
    for (std::size_t i = 0; i < cycle.points.size(); ++i) {
      const auto& point = cycle.points[i];
      const std::string z = coord('Z', point.z);
      const std::string r = coord('R', point.retractZ);
      if (i > 0 && point.riseTo) {
        line(g(80));
        line(g(0) + " " + coord('Z', *point.riseTo));
      }
      if (i == 0 || point.riseTo) {
        startCannedCycle(cycle, point);
      } else {
        std::string next = coord('X', point.at.x) + " " + coord('Y', point.at.y);
        if (z != lastZ) {
          next += " " + z;
        }
        if (r != lastR) {
          next += " " + r;
        }
        line(next);
      }
      lastZ = z;
      lastR = r;
    }
    line(g(80));
    const auto& last = cycle.points.back();
    position_ = Point3{last.at.x, last.at.y, last.retractZ};
  }

  void startCannedCycle(const DrillCycle& cycle, const cam::toolpath::CyclePoint& point) {
    const bool tapping =
        cycle.kind == CycleKind::RightTapping || cycle.kind == CycleKind::LeftTapping;
    if (tapping && machine_.rigidTapping && words_.rigidTap == detail::RigidTapWord::M29) {
      line(m(29) + " S" + std::to_string(spindle_.value_or(0)));
    }
    std::string block = g(99) + " " + g(cycleCode(cycle.kind)) + " " + coord('X', point.at.x) +
                        " " + coord('Y', point.at.y) + " " + coord('Z', point.z) + " " +
                        coord('R', point.retractZ);
    if (cycle.kind == CycleKind::DeepDrilling || cycle.kind == CycleKind::ChipBreaking) {
      block += " " + coord('Q', cycle.peck);
    }
    if (cycle.kind == CycleKind::CounterBoring) {
      block += " " + dwell(cycle.dwell);
    } else if (tapping && words_.cycleDwellCarriesOver) {
      block += " " + dwell(0.0);
    }
    block += " " + feed(cycle.feed);
    line(block);
  }

  void expandedCycle(const DrillCycle& cycle) {
    for (const CycleStep& step : detail::expandCycle(cycle, *position_)) {
      switch (step.kind) {
        case CycleStep::Kind::Rapid:
          straight(MoveKind::Rapid, step.to, 0.0);
          break;
        case CycleStep::Kind::Feed:
          straight(MoveKind::Feed, step.to, step.feed);
          break;
        case CycleStep::Kind::Dwell:
          line(g(4) + " " + dwell(step.seconds));
          break;
        case CycleStep::Kind::SpindleReverse:
          line(m(4));
          break;
        case CycleStep::Kind::SpindleForward:
          line(m(3));
          break;
      }
    }
  }

  // Sends the named axes to the machine's home position.
  void returnHome(const std::string& axes) {
    if (machine_.homeReturn == HomeReturn::G28) {
      line(g(91) + " " + g(28) + " " + axes);
      line(g(90));
    } else {
      line(g(53) + " " + g(0) + " " + axes);
    }
  }

  const MachineDefinition& machine_;
  const DialectWords& words_;
  std::ostringstream out_;
  long long lineNumber_ = 0;
  std::optional<Point3> position_;
  std::optional<long long> spindle_;
  bool spindleClockwise_ = true;
  bool coolant_ = false;
  bool lengthCompensated_ = false;
  long long lengthOffset_ = 0;
  bool atHome_ = false;
  std::optional<std::string> feed_;
};

std::string toolText(const cam::toolpath::ToolData& tool, long long number) {
  return "T" + std::to_string(number) + " " + tool.type + " D" + fixedNumber(tool.diameter, 3) +
         (tool.name.empty() ? "" : " - " + tool.name);
}

// "RENUMBERED: LIBRARY T5 - DRILL D4.200 - TAP DRILL 4.2 MM -> T7 H7", one per renumbered tool.
void nameRenumberedTools(ProgramWriter& out, const ToolNumbering& numbering) {
  for (const ToolCall& call : numbering.tools) {
    if (call.renumbered) {
      const std::string library =
          call.tool.number != 0 ? "LIBRARY T" + std::to_string(call.tool.number) : "NO NUMBER";
      out.comment("RENUMBERED: " + library + " - " + call.tool.type + " D" +
                  fixedNumber(call.tool.diameter, 3) +
                  (call.tool.name.empty() ? "" : " - " + call.tool.name) + " -> T" +
                  std::to_string(call.number) + " H" + std::to_string(call.lengthOffset));
    }
  }
}

}  // namespace

ToolNumberRange toolNumberRange(const MachineDefinition& machine) {
  return {machine.minToolNumber, machine.maxToolNumber, machine.name};
}

std::string postProgram(const std::vector<GenerationResult>& unlimited,
                        const PostSettings& settings, std::vector<std::string>* notes) {
  const MachineDefinition& machine = settings.machine;
  const LimitedOperations limited = withinMachineLimits(unlimited, machine);
  const std::vector<GenerationResult>& operations = limited.operations;
  const ToolNumbering numbering =
      numberTools(operations, toolNumberRange(machine), settings.renumberTools);
  if (!numbering.problems.empty()) {
    throw ToolNumberError(numbering.problems.front());
  }
  if (notes != nullptr) {
    *notes = limited.notes;
  }

  ProgramWriter out(machine);
  out.start(settings.programName, machine.programNumber);
  out.comment("UNITS MM - WORK OFFSET G54");
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (!operations[i].ok()) {
      out.comment("NOT POSTED: " + operations[i].operationName + " - " + operations[i].error);
    }
  }
  for (const std::string& note : limited.notes) {
    out.comment("LIMITED: " + note);
  }
  nameRenumberedTools(out, numbering);
  out.line(machine.safeStart);
  out.home();

  const ToolCall* loaded = nullptr;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const ToolCall* call = numbering.callOf(i);
    if (call == nullptr) {
      continue;
    }
    const Toolpath& path = *operations[i].toolpath;
    const std::string tool = toolText(path.tool, call->number);
    if (loaded != call) {
      out.endSpindle();
      out.comment(path.operationName + " - " + tool);
      out.changeTool(*call, tool);
      loaded = call;
    } else {
      out.comment(path.operationName + " - " + tool);
    }
    out.startSpindle(path.spindleSpeed, path.spindleClockwise);
    if (path.cycle) {
      const auto& first = path.cycle->points.front();
      out.approach(first.at.x, first.at.y, path.clearanceZ, path.coolant);
      out.cycle(*path.cycle, path.clearanceZ);
    } else if (!path.moves.empty()) {
      const Move& first = path.moves.front();
      out.approach(first.to.x, first.to.y, path.clearanceZ, path.coolant);
      for (std::size_t m = 1; m < path.moves.size(); ++m) {
        out.move(path.moves[m]);
      }
      out.move({MoveKind::Rapid,
                {path.moves.back().to.x, path.moves.back().to.y, path.clearanceZ},
                {},
                0.0});
    }
  }
  if (loaded != nullptr) {
    out.endSpindle();
  }
  out.end();
  return out.text();
}

}  // namespace host::post
