#pragma once

// The check of the setup's toolpaths against its bodies before a program is written from them.

#include <vector>

#include "host/cam/tool_record.h"
#include "host/cam/toolpath/toolpath.h"
#include "host/sim/sim_host.h"

namespace vantor::cli {

struct CheckedToolpaths {
  std::vector<host::cam::toolpath::GenerationResult> toolpaths;
  bool holes_left_out = false;
};

// Sweeps every toolpath's cutter (from the library tool of its number, else the toolpath's tool
// data with the default lengths and holder) against the setup's bodies. A hole whose cut would
// damage the part is left out of its operation, with one line on stderr naming the operation,
// the hole and why, unless only a drill's point would break through the floor under it: then
// the tip is stopped higher at that hole, with a line that says so; a hole that another body fills
// gets one line of its own, however many operations reach it. An operation left without holes has
// no toolpath, and says why.
CheckedToolpaths check_toolpaths(
    const host::sim::SimSetup& setup,
    const std::vector<host::cam::toolpath::GenerationResult>& toolpaths,
    const std::vector<host::cam::tools::ToolRecord>& library);

}  // namespace vantor::cli
