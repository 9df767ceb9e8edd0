#pragma once

// The tables of the HTML setup sheet, each as an HTML section.

#include <ostream>
#include <vector>

#include "host/post/machining_time.h"
#include "host/post/program_holes.h"
#include "host/post/setup_sheet_html.h"

namespace host::post::detail {

// The holes in program order: number, position, top, depth, diameters, kind, thread and the
// operations on it with their tools. `descriptions` holds, per hole, its description or null.
void writeHoleTable(std::ostream& html, const std::vector<ProgramHole>& holes,
                    const std::vector<const HoleDescription*>& descriptions,
                    const std::vector<cam::toolpath::GenerationResult>& operations,
                    const std::vector<long long>& toolNumbers);

// The tools to load, once per pocket number in the order the program calls them, with the
// operations each serves.
void writeToolTable(std::ostream& html,
                    const std::vector<cam::toolpath::GenerationResult>& operations,
                    const std::vector<long long>& toolNumbers);

// The operations in setup order with cycle, speed, feed, hole count and time, then the tool
// changes and the total. Returns the total in seconds.
double writeOperationTable(std::ostream& html,
                           const std::vector<cam::toolpath::GenerationResult>& operations,
                           const std::vector<long long>& toolNumbers, const MachineModel& machine);

// Seconds the whole program takes: every toolpath and every tool change.
double programSeconds(const std::vector<cam::toolpath::GenerationResult>& operations,
                      const MachineModel& machine);

}  // namespace host::post::detail
