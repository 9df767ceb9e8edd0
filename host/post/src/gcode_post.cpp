#include "host/post/gcode_post.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "comment_text.h"
#include "host/post/gcode_number.h"
#include "host/post/tool_numbers.h"

namespace host::post {

using cam::toolpath::CycleKind;
using cam::toolpath::DrillCycle;
using cam::toolpath::GenerationResult;
using cam::toolpath::Move;
using cam::toolpath::MoveKind;
using cam::toolpath::Point3;
using cam::toolpath::Toolpath;

namespace {

const char* cycleCode(CycleKind kind) {
  switch (kind) {
    case CycleKind::Drilling:
      return "G81";
    case CycleKind::CounterBoring:
      return "G82";
    case CycleKind::DeepDrilling:
      return "G83";
    case CycleKind::ChipBreaking:
      return "G73";
    case CycleKind::RightTapping:
      return "G84";
    case CycleKind::LeftTapping:
      return "G74";
  }
  return "G81";
}

// Writes blocks and keeps the modal state needed to leave out what is already in force.
class ProgramWriter {
 public:
  explicit ProgramWriter(const PostSettings& settings) : decimals_(settings.decimals) {}

  std::string text() const { return out_.str(); }
  void line(const std::string& block) { out_ << block << '\n'; }
  void comment(const std::string& text) { line("(" + detail::commentText(text) + ")"); }

  std::string coord(char word, double value) const {
    return std::string(1, word) + fixedNumber(value, decimals_);
  }
  std::string feed(double value) const { return "F" + fixedNumber(value, 1); }

  // Tool change with the spindle and coolant off and Z at the machine's home first.
  void changeTool(const ToolCall& call) {
    endSpindle();
    line("T" + std::to_string(call.number) + " M06");
    position_.reset();
    lengthCompensated_ = false;
    lengthOffset_ = call.lengthOffset;
  }

  void startSpindle(double rpm, bool clockwise) {
    const long long speed = std::llround(rpm);
    if (spindle_ && *spindle_ == speed && spindleClockwise_ == clockwise) {
      return;
    }
    line("S" + std::to_string(speed) + (clockwise ? " M03" : " M04"));
    spindle_ = speed;
    spindleClockwise_ = clockwise;
  }

  void endSpindle() {
    if (coolant_) {
      line("M09");
      coolant_ = false;
    }
    if (spindle_) {
      line("M05");
      spindle_.reset();
    }
    if (!atHome_) {
      line("G53 G00 Z0.");
      atHome_ = true;
    }
    position_.reset();
  }

  void home() {
    line("G53 G00 Z0.");
    atHome_ = true;
  }

  // Moves to the first point of an operation: up to the clearance height, across, down to it
  // with the tool length compensation switched on for a freshly loaded tool.
  void approach(double x, double y, double clearanceZ, bool coolant) {
    atHome_ = false;
    if (position_ && position_->z < clearanceZ) {
      line("G00 " + coord('Z', clearanceZ));
      position_->z = clearanceZ;
    }
    line("G00 G54 " + coord('X', x) + " " + coord('Y', y));
    if (!lengthCompensated_) {
      line("G43 H" + std::to_string(lengthOffset_) + " " + coord('Z', clearanceZ));
      lengthCompensated_ = true;
    } else if (!position_ || position_->z != clearanceZ) {
      line("G00 " + coord('Z', clearanceZ));
    }
    position_ = Point3{x, y, clearanceZ};
    if (coolant && !coolant_) {
      line("M08");
      coolant_ = true;
    } else if (!coolant && coolant_) {
      line("M09");
      coolant_ = false;
    }
  }

  void cycle(const DrillCycle& cycle, double clearanceZ) {
    const auto& first = cycle.points.front();
    std::string block = "G99 " + std::string(cycleCode(cycle.kind)) + " " + coord('X', first.at.x) +
                        " " + coord('Y', first.at.y) + " " + coord('Z', first.z) + " " +
                        coord('R', cycle.retractZ);
    if (cycle.kind == CycleKind::DeepDrilling || cycle.kind == CycleKind::ChipBreaking) {
      block += " " + coord('Q', cycle.peck);
    }
    if (cycle.kind == CycleKind::CounterBoring) {
      block += " P" + std::to_string(std::llround(cycle.dwell * 1000.0));
    }
    block += " " + feed(cycle.feed);
    line(block);
    std::string lastZ = coord('Z', first.z);
    for (std::size_t i = 1; i < cycle.points.size(); ++i) {
      const auto& point = cycle.points[i];
      std::string next = coord('X', point.at.x) + " " + coord('Y', point.at.y);
      const std::string z = coord('Z', point.z);
      if (z != lastZ) {
        next += " " + z;
        lastZ = z;
      }
      line(next);
    }
    line("G80");
    const auto& last = cycle.points.back();
    position_ = Point3{last.at.x, last.at.y, cycle.retractZ};
    line("G00 " + coord('Z', clearanceZ));
    position_->z = clearanceZ;
    feed_.reset();
  }

  void move(const Move& move) {
    const Point3 from = *position_;
    std::string block;
    switch (move.kind) {
      case MoveKind::Rapid:
        block = "G00";
        break;
      case MoveKind::Feed:
        block = "G01";
        break;
      case MoveKind::ArcCW:
        block = "G02";
        break;
      case MoveKind::ArcCCW:
        block = "G03";
        break;
    }
    const bool arc = move.kind == MoveKind::ArcCW || move.kind == MoveKind::ArcCCW;
    bool any = false;
    auto axis = [&](char word, double target, double current) {
      const std::string now = coord(word, target);
      if (arc || now != coord(word, current)) {
        block += " " + now;
        any = true;
      }
    };
    axis('X', move.to.x, from.x);
    axis('Y', move.to.y, from.y);
    axis('Z', move.to.z, from.z);
    if (!any) {
      return;
    }
    if (arc) {
      block += " " + coord('I', move.centre.x - from.x) + " " + coord('J', move.centre.y - from.y);
    }
    if (move.kind != MoveKind::Rapid) {
      const std::string f = feed(move.feed);
      if (!feed_ || *feed_ != f) {
        block += " " + f;
        feed_ = f;
      }
    }
    line(block);
    position_ = move.to;
  }

 private:
  int decimals_;
  std::ostringstream out_;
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

std::string postProgram(const std::vector<GenerationResult>& operations,
                        const PostSettings& settings) {
  const ToolNumbering numbering =
      numberTools(operations, settings.toolNumbers, settings.renumberTools);
  if (!numbering.problems.empty()) {
    throw ToolNumberError(numbering.problems.front());
  }
  ProgramWriter out(settings);
  out.line("%");
  out.line("O" + std::to_string(settings.programNumber) + " (" +
           detail::commentText(settings.programName) + ")");
  out.comment("UNITS MM - WORK OFFSET G54");
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (!operations[i].ok()) {
      out.comment("NOT POSTED: " + operations[i].operationName + " - " + operations[i].error);
    }
  }
  nameRenumberedTools(out, numbering);
  out.line("G90 G17 G21 G40 G49 G80 G94");
  out.home();

  const ToolCall* loaded = nullptr;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const ToolCall* call = numbering.callOf(i);
    if (call == nullptr) {
      continue;
    }
    const Toolpath& path = *operations[i].toolpath;
    if (loaded != call) {
      out.endSpindle();
      out.comment(path.operationName + " - " + toolText(path.tool, call->number));
      out.changeTool(*call);
      loaded = call;
    } else {
      out.comment(path.operationName + " - " + toolText(path.tool, call->number));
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
  out.line("G49");
  out.line("G53 G00 X0. Y0.");
  out.line("M30");
  out.line("%");
  return out.text();
}

}  // namespace host::post
