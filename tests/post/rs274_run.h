#pragma once

// LinuxCNC's standalone G-code interpreter `rs274` run on a program, and the canonical machine
// moves it prints read back.

#include <string>
#include <vector>

namespace post_test {

struct Tip {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// One canonical call of the interpreter, as far as the tests look at it. Positions are where
// the tool tip goes in the work coordinate system (the interpreter takes the work offset and
// the tool length offset off).
struct CanonEvent {
  enum class Kind {
    Traverse,
    Feed,
    Arc,
    ChangeTool,
    ToolLengthOffset,
    SpindleClockwise,
    SpindleCounterClockwise,
    SpindleStop,
    Dwell,
    ProgramStop,
    Comment,
    Other,
  };
  Kind kind = Kind::Other;
  Tip to;                // Traverse, Feed, Arc
  double centreX = 0.0;  // Arc
  double centreY = 0.0;
  bool counterClockwise = false;
  long long tool = 0;  // ChangeTool: the tool now in the spindle
  double value = 0.0;  // ToolLengthOffset: Z length; Dwell: seconds
  std::string text;    // Comment; Other: the call's name
};

struct InterpreterRun {
  int exitCode = -1;
  std::string messages;  // what rs274 said besides its progress
  std::vector<CanonEvent> events;
};

// A tool of the tool table the interpreter reads: its number (and pocket) and length, mm.
struct TableTool {
  long long number = 0;
  double length = 0.0;
};

// Runs `rs274` on `program` with a tool table of `tools` and the G54 offset putting the
// machine's Z home 1000 mm above the work zero, in a temporary folder that is also its HOME.
InterpreterRun runRs274(const std::string& program, const std::vector<TableTool>& tools);

// Parses the interpreter's canonical output.
std::vector<CanonEvent> readCanon(const std::string& text);

// Whether `rs274` can be run here.
bool rs274Available();

}  // namespace post_test
