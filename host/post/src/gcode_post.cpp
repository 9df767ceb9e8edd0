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
  void changeTool(long long number) {
    endSpindle();
    line("T" + std::to_string(number) + " M06");
    position_.reset();
    lengthCompensated_ = false;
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
  void approach(double x, double y, double clearanceZ, long long toolNumber, bool coolant) {
    atHome_ = false;
    if (position_ && position_->z < clearanceZ) {
      line("G00 " + coord('Z', clearanceZ));
      position_->z = clearanceZ;
    }
    line("G00 G54 " + coord('X', x) + " " + coord('Y', y));
    if (!lengthCompensated_) {
      line("G43 H" + std::to_string(toolNumber) + " " + coord('Z', clearanceZ));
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

  // The cycle over its points. A point whose way from the previous one is blocked ends the
  // cycle, rises above the obstacle and starts the cycle again over that point.
  void cycle(const DrillCycle& cycle, double clearanceZ) {
    std::string lastZ, lastR;
    for (std::size_t i = 0; i < cycle.points.size(); ++i) {
      const auto& point = cycle.points[i];
      const std::string z = coord('Z', point.z);
      const std::string r = coord('R', point.retractZ);
      if (i == 0 || point.riseTo) {
        if (i > 0) {
          line("G80");
          line("G00 " + coord('Z', *point.riseTo));
        }
        line(cycleStart(cycle, point));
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
    line("G80");
    const auto& last = cycle.points.back();
    position_ = Point3{last.at.x, last.at.y, last.retractZ};
    line("G00 " + coord('Z', clearanceZ));
    position_->z = clearanceZ;
    feed_.reset();
  }

  std::string cycleStart(const DrillCycle& cycle, const cam::toolpath::CyclePoint& point) const {
    std::string block = "G99 " + std::string(cycleCode(cycle.kind)) + " " + coord('X', point.at.x) +
                        " " + coord('Y', point.at.y) + " " + coord('Z', point.z) + " " +
                        coord('R', point.retractZ);
    if (cycle.kind == CycleKind::DeepDrilling || cycle.kind == CycleKind::ChipBreaking) {
      block += " " + coord('Q', cycle.peck);
    }
    if (cycle.kind == CycleKind::CounterBoring) {
      block += " P" + std::to_string(std::llround(cycle.dwell * 1000.0));
    }
    return block + " " + feed(cycle.feed);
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
  bool atHome_ = false;
  std::optional<std::string> feed_;
};

std::string toolText(const cam::toolpath::ToolData& tool, long long number) {
  return "T" + std::to_string(number) + " " + tool.type + " D" + fixedNumber(tool.diameter, 3) +
         (tool.name.empty() ? "" : " - " + tool.name);
}

}  // namespace

std::string postProgram(const std::vector<GenerationResult>& operations,
                        const PostSettings& settings) {
  const std::vector<long long> numbers = toolNumbers(operations);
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
  out.line("G90 G17 G21 G40 G49 G80 G94");
  out.home();

  std::optional<cam::toolpath::ToolData> loaded;
  long long loadedNumber = 0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (!operations[i].ok()) {
      continue;
    }
    const Toolpath& path = *operations[i].toolpath;
    const long long number = numbers[i];
    if (!loaded || loadedNumber != number) {
      out.endSpindle();
      out.comment(path.operationName + " - " + toolText(path.tool, number));
      out.changeTool(number);
      loaded = path.tool;
      loadedNumber = number;
    } else {
      out.comment(path.operationName + " - " + toolText(path.tool, number));
    }
    out.startSpindle(path.spindleSpeed, path.spindleClockwise);
    if (path.cycle) {
      const auto& first = path.cycle->points.front();
      out.approach(first.at.x, first.at.y, path.clearanceZ, number, path.coolant);
      out.cycle(*path.cycle, path.clearanceZ);
    } else if (!path.moves.empty()) {
      const Move& first = path.moves.front();
      out.approach(first.to.x, first.to.y, path.clearanceZ, number, path.coolant);
      for (std::size_t m = 1; m < path.moves.size(); ++m) {
        out.move(path.moves[m]);
      }
      out.move({MoveKind::Rapid,
                {path.moves.back().to.x, path.moves.back().to.y, path.clearanceZ},
                {},
                0.0});
    }
  }
  if (loaded) {
    out.endSpindle();
  }
  out.line("G49");
  out.line("G53 G00 X0. Y0.");
  out.line("M30");
  out.line("%");
  return out.text();
}

}  // namespace host::post
