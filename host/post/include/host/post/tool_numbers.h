#pragma once

#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

// The pocket number each operation's tool is called by, in operation order (0 for an operation
// without a toolpath). A tool keeps its own number unless it has none or a different tool
// already holds it; then it takes the lowest free number.
std::vector<long long> toolNumbers(const std::vector<cam::toolpath::GenerationResult>& operations);

// Whether two tool records describe the same physical tool.
bool sameTool(const cam::toolpath::ToolData& a, const cam::toolpath::ToolData& b);

}  // namespace host::post
