#include "host/post/tool_numbers.h"

#include <cmath>
#include <set>

#include "host/post/display_text.h"
#include "host/post/gcode_number.h"

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::ToolData;

namespace {

std::string rangeText(const ToolNumberRange& range) {
  return std::to_string(range.lowest) + "-" + std::to_string(range.highest);
}

// "what the control accepts (1-99)", or "the haas machine's tool numbers 1-24" for a machine.
std::string acceptedText(const ToolNumberRange& range) {
  return range.machine.empty()
             ? "what the control accepts (" + rangeText(range) + ")"
             : "the " + range.machine + " machine's tool numbers " + rangeText(range);
}

// The distinct tools in order of first use and the tool of each operation, library numbers as
// they are.
ToolNumbering libraryNumbers(const std::vector<GenerationResult>& operations) {
  ToolNumbering numbering;
  numbering.toolOf.assign(operations.size(), ToolNumbering::NO_TOOL);
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (!operations[i].ok()) {
      continue;
    }
    const ToolData& tool = operations[i].toolpath->tool;
    std::size_t t = 0;
    while (t < numbering.tools.size() && !sameTool(numbering.tools[t].tool, tool)) {
      ++t;
    }
    if (t == numbering.tools.size()) {
      ToolCall call;
      call.tool = tool;
      call.number = tool.number;
      call.lengthOffset = tool.lengthOffset > 0 ? tool.lengthOffset : tool.number;
      call.diameterOffset = tool.diameterOffset;
      numbering.tools.push_back(call);
    }
    numbering.toolOf[i] = t;
  }
  return numbering;
}

// What is wrong with tool `t`'s library numbers, given the tools used before it; empty when
// nothing is.
std::string problemOf(const std::vector<ToolCall>& tools, std::size_t t,
                      const ToolNumberRange& range) {
  const ToolCall& call = tools[t];
  const std::string entry = libraryEntryText(call.tool);
  if (call.number == 0) {
    return entry + " has no tool number (needed: " + acceptedText(range) + ")";
  }
  if (!range.holds(call.number)) {
    return entry + ": tool number " + std::to_string(call.number) + " is outside " +
           acceptedText(range);
  }
  if (!range.holds(call.lengthOffset)) {
    return entry + ": length offset H" + std::to_string(call.lengthOffset) + " is outside " +
           acceptedText(range);
  }
  for (std::size_t earlier = 0; earlier < t; ++earlier) {
    if (tools[earlier].number == call.number) {
      return libraryEntryText(tools[earlier].tool) + " and " + entry + " share tool number " +
             std::to_string(call.number);
    }
    if (tools[earlier].lengthOffset == call.lengthOffset) {
      return libraryEntryText(tools[earlier].tool) + " and " + entry + " share length offset H" +
             std::to_string(call.lengthOffset);
    }
  }
  return "";
}

}  // namespace

bool ToolNumbering::anyRenumbered() const {
  for (const ToolCall& call : tools) {
    if (call.renumbered) {
      return true;
    }
  }
  return false;
}

bool sameTool(const ToolData& a, const ToolData& b) {
  return a.number == b.number && a.lengthOffset == b.lengthOffset &&
         a.diameterOffset == b.diameterOffset && a.type == b.type && a.name == b.name &&
         std::abs(a.diameter - b.diameter) < 1e-9;
}

std::string libraryEntryText(const ToolData& tool) {
  std::string text = tool.number != 0 ? "T" + std::to_string(tool.number) + " " : "";
  text += tool.type + " \u00f8" + fixedNumber(tool.diameter, 3) + " mm";
  if (!tool.name.empty()) {
    text += " \"" + cappedText(tool.name, NAME_DISPLAY_CAP) + "\"";
  }
  return text;
}

ToolNumbering numberTools(const std::vector<GenerationResult>& operations,
                          const ToolNumberRange& range, bool renumber) {
  ToolNumbering numbering = libraryNumbers(operations);
  std::vector<ToolCall>& tools = numbering.tools;
  std::vector<bool> faulty(tools.size(), false);
  // Tools judged in order of first use: the first of two that share a number keeps it.
  std::vector<ToolCall> judged;
  for (std::size_t t = 0; t < tools.size(); ++t) {
    judged.push_back(tools[t]);
    std::string problem = problemOf(judged, judged.size() - 1, range);
    if (problem.empty()) {
      continue;
    }
    faulty[t] = true;
    judged.pop_back();  // a faulty tool blocks no number for the ones after it
    if (!renumber) {
      numbering.problems.push_back(std::move(problem));
    }
  }
  if (!renumber) {
    return numbering;
  }

  std::set<long long> taken;
  for (std::size_t t = 0; t < tools.size(); ++t) {
    if (!faulty[t]) {
      taken.insert(tools[t].number);
      taken.insert(tools[t].lengthOffset);
    }
  }
  long long next = range.lowest;
  for (std::size_t t = 0; t < tools.size(); ++t) {
    if (!faulty[t]) {
      continue;
    }
    while (next <= range.highest && taken.count(next) != 0) {
      ++next;
    }
    if (next > range.highest) {
      numbering.problems.push_back("no free tool number is left in " + rangeText(range) + " for " +
                                   libraryEntryText(tools[t].tool));
      continue;
    }
    ToolCall& call = tools[t];
    call.number = next;
    call.lengthOffset = next;
    call.diameterOffset = call.tool.diameterOffset > 0 ? next : 0;
    call.renumbered = true;
    taken.insert(next);
  }
  return numbering;
}

std::vector<long long> toolNumbers(const ToolNumbering& numbering) {
  std::vector<long long> numbers(numbering.toolOf.size(), 0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (const ToolCall* call = numbering.callOf(i)) {
      numbers[i] = call->number;
    }
  }
  return numbers;
}

std::vector<long long> toolNumbers(const std::vector<GenerationResult>& operations) {
  return toolNumbers(numberTools(operations, {}, true));
}

}  // namespace host::post
