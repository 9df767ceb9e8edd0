#pragma once

#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

// The pocket number each operation's tool is called by, in operation order (0 for an operation
// without a toolpath). A tool keeps its own number unless it has none or a different tool
// already holds it; then it takes the lowest free number.
std::vector<long long> toolNumbers(const std::vector<cam::toolpath::GenerationResult>& operations);

// The first operation of each tool the program loads, in the order it first loads them: one per
// pocket number in `numbers` (toolNumbers of the same operations); operations without a
// toolpath are left out.
std::vector<std::size_t> firstOperationPerTool(
    const std::vector<cam::toolpath::GenerationResult>& operations,
    const std::vector<long long>& numbers);

// Whether two tool records describe the same physical tool.
bool sameTool(const cam::toolpath::ToolData& a, const cam::toolpath::ToolData& b);

}  // namespace host::post
