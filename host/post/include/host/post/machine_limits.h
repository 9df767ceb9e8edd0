#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/machine_definition.h"

namespace host::post {

struct LimitedOperations {
  std::vector<cam::toolpath::GenerationResult> operations;
  // One line per operation whose speed or feeds were lowered, naming it and what changed.
  std::vector<std::string> notes;
};

// The operations as `machine` can run them: a spindle speed above the machine's maximum comes
// down to it, and feeds above the maximum feed come down to it; speed and feeds go down by the
// same factor, so that the feed per revolution and per tooth stay (and a tap still advances
// one pitch per turn).
LimitedOperations withinMachineLimits(
    const std::vector<cam::toolpath::GenerationResult>& operations,
    const MachineDefinition& machine);

}  // namespace host::post
