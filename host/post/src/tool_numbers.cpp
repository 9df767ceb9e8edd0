#include "host/post/tool_numbers.h"

#include <cmath>
#include <set>

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::ToolData;

bool sameTool(const ToolData& a, const ToolData& b) {
  return a.number == b.number && a.type == b.type && a.name == b.name &&
         std::abs(a.diameter - b.diameter) < 1e-9;
}

std::vector<long long> toolNumbers(const std::vector<GenerationResult>& operations) {
  // The distinct tools in order of first use, and which of them each operation uses.
  std::vector<ToolData> tools;
  std::vector<std::size_t> toolOf(operations.size(), 0);
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (!operations[i].ok()) {
      continue;
    }
    const ToolData& tool = operations[i].toolpath->tool;
    std::size_t t = 0;
    while (t < tools.size() && !sameTool(tools[t], tool)) {
      ++t;
    }
    if (t == tools.size()) {
      tools.push_back(tool);
    }
    toolOf[i] = t;
  }

  // Own numbers first, so that a renumbered tool never takes a number another tool carries.
  std::vector<long long> numberOfTool(tools.size(), 0);
  std::set<long long> taken;
  for (std::size_t t = 0; t < tools.size(); ++t) {
    if (tools[t].number > 0 && taken.insert(tools[t].number).second) {
      numberOfTool[t] = tools[t].number;
    }
  }
  long long next = 1;
  for (std::size_t t = 0; t < tools.size(); ++t) {
    if (numberOfTool[t] == 0) {
      while (taken.count(next) != 0) {
        ++next;
      }
      numberOfTool[t] = next;
      taken.insert(next);
    }
  }

  std::vector<long long> numbers(operations.size(), 0);
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (operations[i].ok()) {
      numbers[i] = numberOfTool[toolOf[i]];
    }
  }
  return numbers;
}

}  // namespace host::post
