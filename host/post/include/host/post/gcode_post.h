#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/machine_definition.h"
#include "host/post/tool_numbers.h"

namespace host::post {

struct PostSettings {
  std::string programName = "VANTOR";
  // The machine the program is for: its dialect, limits and program rules (the program number,
  // line numbers, decimals of coordinates; feeds have one decimal, speeds none).
  MachineDefinition machine;
  // Tools whose library numbers the machine cannot take get free numbers (named in the header)
  // instead of refusing the program.
  bool renumberTools = false;
};

// Why a program cannot be posted as asked: the first of the tool numbering's problems.
class ToolNumberError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The tool numbers (and offset registers) the machine's control accepts.
ToolNumberRange toolNumberRange(const MachineDefinition& machine);

// The G-code program of a setup's operations in setup order for a 3-axis machine (metric,
// absolute, XY plane, G54) in the machine's dialect. Operations without a toolpath are left
// out and named in the header. Consecutive operations on the same tool share one tool change.
// Each tool is called by its library number, with its library length offset for H; a numbering
// with problems in the machine's range (see numberTools) throws ToolNumberError, and a
// renumbered tool is named in the header. Speeds and feeds above the machine's limits come down
// to them (see withinMachineLimits), with a comment in the program; `notes`, when given,
// receives the same lines.
std::string postProgram(const std::vector<cam::toolpath::GenerationResult>& operations,
                        const PostSettings& settings = {},
                        std::vector<std::string>* notes = nullptr);

}  // namespace host::post
