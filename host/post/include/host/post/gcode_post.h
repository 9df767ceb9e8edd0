#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/tool_numbers.h"

namespace host::post {

struct PostSettings {
  // `{number, name, decimals}` names the program; everything else keeps its default.
  PostSettings(int number = 1001, std::string name = "VANTOR", int coordinateDecimals = 3)
      : programNumber(number), programName(std::move(name)), decimals(coordinateDecimals) {}

  int programNumber;
  std::string programName;
  // Decimals of coordinates (X Y Z R Q I J); feeds have one, speeds and dwells none.
  int decimals;
  // The tool numbers and offset registers the control accepts.
  ToolNumberRange toolNumbers;
  // Tools whose library numbers cannot be posted get free numbers (named in the header)
  // instead of refusing the program.
  bool renumberTools = false;
};

// Why a program cannot be posted as asked: the first of the tool numbering's problems.
class ToolNumberError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The ISO G-code program for a 3-axis Fanuc-style control (metric, absolute, XY plane, G54) of
// a setup's operations in setup order. Operations without a toolpath are left out and named in
// the header. Consecutive operations on the same tool share one tool change. Each tool is called
// by its library number, with its library length offset for H; a numbering with problems (see
// numberTools) throws ToolNumberError, and a renumbered tool is named in the header.
std::string postProgram(const std::vector<cam::toolpath::GenerationResult>& operations,
                        const PostSettings& settings = {});

}  // namespace host::post
