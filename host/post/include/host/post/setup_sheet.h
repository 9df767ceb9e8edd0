#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/machining_time.h"
#include "host/post/tool_numbers.h"

namespace host::post {

// The setup sheet as text: the tools in use (number, type, diameter), the operations in setup
// order with their hole counts and estimated times (or why they have no toolpath), the tool
// changes and the total, with the rapid rate and tool change time the estimate assumes. Tools
// are listed by the numbers the program calls them by (`numbering`, by default the library's),
// renumbered ones with their library number. Names are shown with control characters escaped
// and cut to a sensible length, and no column is padded wider than a sensible cap.
std::string setupSheet(const std::string& title,
                       const std::vector<cam::toolpath::GenerationResult>& operations,
                       const MachineModel& machine = {});
std::string setupSheet(const std::string& title,
                       const std::vector<cam::toolpath::GenerationResult>& operations,
                       const ToolNumbering& numbering, const MachineModel& machine = {});

// "1:05" for 65 s, "1:01:05" from an hour up; seconds rounded.
std::string durationText(double seconds);

// How many tool changes the program makes: one per run of operations on the same tool.
int toolChangeCount(const std::vector<cam::toolpath::GenerationResult>& operations);
int toolChangeCount(const ToolNumbering& numbering);

}  // namespace host::post
