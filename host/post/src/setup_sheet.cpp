#include "host/post/setup_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "host/post/display_text.h"
#include "host/post/gcode_number.h"
#include "host/post/tool_numbers.h"

namespace host::post {

using cam::toolpath::GenerationResult;

std::string durationText(double seconds) {
  const long long total = std::llround(std::max(0.0, seconds));
  char text[48];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

int toolChangeCount(const ToolNumbering& numbering) {
  int changes = 0;
  std::size_t loaded = ToolNumbering::NO_TOOL;
  for (const std::size_t tool : numbering.toolOf) {
    if (tool != ToolNumbering::NO_TOOL && tool != loaded) {
      ++changes;
      loaded = tool;
    }
  }
  return changes;
}

int toolChangeCount(const std::vector<GenerationResult>& operations) {
  return toolChangeCount(numberTools(operations));
}

namespace {

// A name cell: escaped, cut, padded to `width` columns (at most the column cap), and two blanks
// after a name that fills it, so that it never runs into the next column.
std::string nameCell(const std::string& name, std::size_t width) {
  const std::string shown = displayName(name);
  std::string cell = paddedColumn(shown, width);
  if (cell.size() == shown.size()) {
    cell += "  ";
  }
  return cell;
}

}  // namespace

std::string setupSheet(const std::string& title, const std::vector<GenerationResult>& operations,
                       const MachineModel& machine) {
  return setupSheet(title, operations, numberTools(operations), machine);
}

std::string setupSheet(const std::string& title, const std::vector<GenerationResult>& operations,
                       const ToolNumbering& numbering, const MachineModel& machine) {
  std::ostringstream out;
  out << "Setup Sheet: " << displayName(title) << "\n\n";

  out << "Tools\n";
  for (const ToolCall& call : numbering.tools) {
    const auto& tool = call.tool;
    out << "  " << paddedColumn("T" + std::to_string(call.number), 5) << nameCell(tool.type, 16)
        << paddedColumn("\u00f8" + fixedNumber(tool.diameter, 3) + " mm", 13)
        << displayName(tool.name);
    if (call.renumbered) {
      out << "  (library " << (tool.number != 0 ? "T" + std::to_string(tool.number) : "no number")
          << ", renumbered)";
    }
    out << "\n";
  }

  std::size_t nameWidth = 9;
  for (const GenerationResult& operation : operations) {
    nameWidth = std::max(nameWidth, displayWidth(displayName(operation.operationName)) + 2);
  }
  out << "\nOperations\n";
  out << "  " << paddedColumn("Operation", nameWidth) << paddedColumn("Tool", 6)
      << paddedColumn("Holes", 7) << "Time\n";
  double total = 0.0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const GenerationResult& operation = operations[i];
    out << "  " << nameCell(operation.operationName, nameWidth);
    const ToolCall* call = numbering.callOf(i);
    if (call == nullptr) {
      out << "not machined: " << displayName(operation.error) << "\n";
      continue;
    }
    const double seconds = machiningSeconds(*operation.toolpath, machine);
    total += seconds;
    out << paddedColumn("T" + std::to_string(call->number), 6)
        << paddedColumn(std::to_string(operation.toolpath->holes.size()), 7)
        << durationText(seconds) << "\n";
  }

  const int changes = toolChangeCount(numbering);
  const double changeSeconds = changes * machine.toolChangeSeconds;
  out << "\nTool changes: " << changes << " x " << fixedNumber(machine.toolChangeSeconds, 0)
      << " s = " << durationText(changeSeconds) << "\n";
  out << "Estimated machining time: " << durationText(total + changeSeconds) << " (rapids at "
      << fixedNumber(machine.rapidRate, 0) << " mm/min, feeds as programmed, dwells included)\n";
  return out.str();
}

}  // namespace host::post
