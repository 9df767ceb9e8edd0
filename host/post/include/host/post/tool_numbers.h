#pragma once

// Which T, H (and D) words a program calls each tool by. The library's own numbers are posted
// as they are: a machinist loads the tool changer and the offset table from the library, so a
// program that silently calls another number would cut with the wrong tool or length.

#include <cstddef>
#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

// The tool numbers (and offset registers) the control accepts.
struct ToolNumberRange {
  long long lowest = 1;
  long long highest = 99;
  // The machine whose range it is, for messages; empty for a control in general.
  std::string machine;
  bool holds(long long number) const { return number >= lowest && number <= highest; }
};

// How one distinct tool of a program is called.
struct ToolCall {
  cam::toolpath::ToolData tool;  // as the library gives it
  long long number = 0;          // T
  long long lengthOffset = 0;    // H: the library's length offset, else the tool number
  long long diameterOffset = 0;  // D register when the library gives one, else 0
  bool renumbered = false;       // given a free number instead of the library's
};

struct ToolNumbering {
  // The distinct tools in order of first use.
  std::vector<ToolCall> tools;
  // For each operation, the index of its tool in `tools`; NO_TOOL without a toolpath.
  static constexpr std::size_t NO_TOOL = static_cast<std::size_t>(-1);
  std::vector<std::size_t> toolOf;
  // Why the library's numbers cannot be posted as they are, one sentence each (two tools
  // sharing a number or a length offset, a number or offset outside the range). Empty after
  // renumbering unless the range has too few free numbers.
  std::vector<std::string> problems;

  const ToolCall* callOf(std::size_t operation) const {
    return toolOf[operation] == NO_TOOL ? nullptr : &tools[toolOf[operation]];
  }
  bool anyRenumbered() const;
};

// Numbers the tools of a setup's operations. Without `renumber` every tool keeps the library's
// number and offsets, and `problems` says what a control would get wrong. With it, each tool
// with a problem takes the lowest number of the range that no other tool of the program uses
// as T or H (in order of first use, so the same program always gets the same numbers), and its
// offsets follow that number.
ToolNumbering numberTools(const std::vector<cam::toolpath::GenerationResult>& operations,
                          const ToolNumberRange& range = {}, bool renumber = false);

// The number each operation's tool is called by (0 for an operation without a toolpath).
std::vector<long long> toolNumbers(const ToolNumbering& numbering);
// The same for a program that renumbers its tools within the default range, as the post does
// when asked to.
std::vector<long long> toolNumbers(const std::vector<cam::toolpath::GenerationResult>& operations);

// The first operation of each tool the program loads, in the order it first loads them: one per
// pocket number in `numbers` (toolNumbers of the same operations); operations without a
// toolpath are left out.
std::vector<std::size_t> firstOperationPerTool(
    const std::vector<cam::toolpath::GenerationResult>& operations,
    const std::vector<long long>& numbers);

// Whether two tool records describe the same library entry.
bool sameTool(const cam::toolpath::ToolData& a, const cam::toolpath::ToolData& b);

// "T5 drill ø4.200 mm "Tap drill 4.2 mm"": a tool as its library entry shows it.
std::string libraryEntryText(const cam::toolpath::ToolData& tool);

}  // namespace host::post
