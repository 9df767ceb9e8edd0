#pragma once

// Reads a G-code program (Fanuc-style, as this project posts it, or LinuxCNC-style: the same
// words) into the moves a machine makes: G00/G01, G02/G03 arcs and helices in the XY plane (I/J
// or R), the canned cycles G81/G82/G83/G73/G84/G74/G85/G86/G89 with R/Z (Q and P do not change
// where the tool goes) returning to the R plane (G99) or the start height (G98), G80, G90/G91,
// G20/G21, G53 and G28 to the machine's home, T/M06 tool changes. Comments in parentheses or
// after ';', block numbers, '%' and 'O' lines and words that do not move the tool are passed
// over. An operation starts at each tool change or operation comment.

#include <string>
#include <vector>

#include "host/cam/verify/motion.h"

namespace host::cam::verify {

struct ProgramOperation {
  std::string label;  // the comment that names it, else "T<n>"
  long long tool = 0;
  int line = 0;  // where it starts
};

struct ReadProgram {
  std::vector<ProgramOperation> operations;
  std::vector<Motion> motions;
  // Blocks the reader cannot follow ("line 12: G18 arcs are not supported"); the moves after
  // such a block are still read.
  std::vector<std::string> problems;
};

ReadProgram readProgram(const std::string& text);

}  // namespace host::cam::verify
