#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/machine_definition.h"

namespace host::post {

struct PostSettings {
  std::string programName = "VANTOR";
  // The machine the program is for: its dialect, limits and program rules (the program number,
  // line numbers, decimals of coordinates; feeds have one decimal, speeds none).
  MachineDefinition machine;
};

// The G-code program of a setup's operations in setup order for a 3-axis machine (metric,
// absolute, XY plane, G54) in the machine's dialect. Operations without a toolpath are left
// out and named in the header. Consecutive operations on the same tool share one tool change;
// tools without a number, or whose number another tool already holds, get the next free
// number. Speeds and feeds above the machine's limits come down to them (see
// withinMachineLimits), with a comment in the program; `notes`, when given, receives the same
// lines. A tool number outside the machine's range throws std::invalid_argument.
std::string postProgram(const std::vector<cam::toolpath::GenerationResult>& operations,
                        const PostSettings& settings = {},
                        std::vector<std::string>* notes = nullptr);

}  // namespace host::post
