#include <algorithm>

#include "host/post/tool_numbers.h"

namespace host::post {

std::vector<std::size_t> firstOperationPerTool(
    const std::vector<cam::toolpath::GenerationResult>& operations,
    const std::vector<long long>& numbers) {
  std::vector<std::size_t> first;
  std::vector<long long> listed;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (!operations[i].ok() ||
        std::find(listed.begin(), listed.end(), numbers[i]) != listed.end()) {
      continue;
    }
    listed.push_back(numbers[i]);
    first.push_back(i);
  }
  return first;
}

}  // namespace host::post
