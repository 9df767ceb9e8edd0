#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

struct PostSettings {
  int programNumber = 1001;
  std::string programName = "VANTOR";
  // Decimals of coordinates (X Y Z R Q I J); feeds have one, speeds and dwells none.
  int decimals = 3;
};

// The ISO G-code program for a 3-axis Fanuc-style control (metric, absolute, XY plane, G54) of
// a setup's operations in setup order. Operations without a toolpath are left out and named in
// the header. Consecutive operations on the same tool share one tool change; tools without a
// number, or whose number another tool already holds, get the next free number.
std::string postProgram(const std::vector<cam::toolpath::GenerationResult>& operations,
                        const PostSettings& settings = {});

}  // namespace host::post
