#include "host/post/setup_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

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

int toolChangeCount(const std::vector<GenerationResult>& operations) {
  const std::vector<long long> numbers = toolNumbers(operations);
  int changes = 0;
  long long loaded = 0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (operations[i].ok() && numbers[i] != loaded) {
      ++changes;
      loaded = numbers[i];
    }
  }
  return changes;
}

namespace {

std::string padded(std::string text, std::size_t width) {
  // Width counts characters, not bytes, so that names with a diameter sign line up.
  std::size_t characters = 0;
  for (unsigned char c : text) {
    characters += (c & 0xc0) != 0x80;
  }
  if (characters < width) {
    text.append(width - characters, ' ');
  }
  return text;
}

}  // namespace

std::string setupSheet(const std::string& title, const std::vector<GenerationResult>& operations,
                       const MachineModel& machine) {
  const std::vector<long long> numbers = toolNumbers(operations);
  std::ostringstream out;
  out << "Setup Sheet: " << title << "\n\n";

  out << "Tools\n";
  for (const std::size_t i : firstOperationPerTool(operations, numbers)) {
    const auto& tool = operations[i].toolpath->tool;
    out << "  " << padded("T" + std::to_string(numbers[i]), 5) << padded(tool.type, 16)
        << padded("\u00f8" + fixedNumber(tool.diameter, 3) + " mm", 13) << tool.name << "\n";
  }

  std::size_t nameWidth = 9;
  for (const GenerationResult& operation : operations) {
    nameWidth = std::max(nameWidth, operation.operationName.size() + 2);
  }
  out << "\nOperations\n";
  out << "  " << padded("Operation", nameWidth) << padded("Tool", 6) << padded("Holes", 7)
      << "Time\n";
  double total = 0.0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const GenerationResult& operation = operations[i];
    out << "  " << padded(operation.operationName, nameWidth);
    if (!operation.ok()) {
      out << "not machined: " << operation.error << "\n";
      continue;
    }
    const double seconds = machiningSeconds(*operation.toolpath, machine);
    total += seconds;
    out << padded("T" + std::to_string(numbers[i]), 6)
        << padded(std::to_string(operation.toolpath->holes.size()), 7) << durationText(seconds)
        << "\n";
  }

  const int changes = toolChangeCount(operations);
  const double changeSeconds = changes * machine.toolChangeSeconds;
  out << "\nTool changes: " << changes << " x " << fixedNumber(machine.toolChangeSeconds, 0)
      << " s = " << durationText(changeSeconds) << "\n";
  out << "Estimated machining time: " << durationText(total + changeSeconds) << " (rapids at "
      << fixedNumber(machine.rapidRate, 0) << " mm/min, feeds as programmed, dwells included)\n";
  return out.str();
}

}  // namespace host::post
