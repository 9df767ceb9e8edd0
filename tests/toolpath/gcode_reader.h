#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace toolpath_test {

struct Xyz {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// One hole that a canned cycle drills, as the control would execute it.
struct DrilledHole {
  int cycle = 0;  // 81, 82, 83, 73, 84, 74
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double r = 0.0;
  double feed = 0.0;
  std::optional<double> q;
  std::optional<double> p;
  long long tool = 0;
  long long spindle = 0;
};

struct ArcMove {
  bool counterClockwise = false;
  Xyz from;
  Xyz to;
  double centreX = 0.0;
  double centreY = 0.0;
  double feed = 0.0;
  long long tool = 0;
};

// What a program does, as far as the tests look at it.
struct ReadProgram {
  long long programNumber = 0;
  std::vector<DrilledHole> drilled;
  std::vector<ArcMove> arcs;
  std::vector<long long> toolChanges;  // tool numbers in order
  std::vector<std::string> comments;
  std::vector<Xyz> feedEnds;  // end points of G01 moves
  int cycleBlocks = 0;        // blocks that start a canned cycle
  int cycleCancels = 0;       // G80 blocks after a cycle
};

// Reads a Fanuc-style program strictly: only known words and codes, plain decimal numbers,
// canned cycles cancelled by G80 before anything else happens, no motion before the spindle
// runs, tool length compensation of the loaded tool before the first cut, feeds set before
// feed moves, arcs whose start and end lie on one circle, XY rapids only at or above `safeZ`
// (and cycle R planes there too). Every breach is one text in `errors`.
struct ReadResult {
  ReadProgram program;
  std::vector<std::string> errors;
};

ReadResult readProgram(const std::string& text, double safeZ);

// The lowest height at which the tool may go across from one point to another (the highest
// material on the way); from a point to itself, the height an R plane must keep over it.
using SafeHeight = std::function<double(const Xyz& from, const Xyz& to)>;

// The same, with a safe height that follows the part (R planes and XY rapids above whatever
// material lies on their way).
ReadResult readProgram(const std::string& text, SafeHeight safeZ);

}  // namespace toolpath_test
