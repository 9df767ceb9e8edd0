#include "generation_outcome.h"

namespace vantor {

namespace {

// What the person reads when the host gave no reason of its own.
const std::string UNKNOWN_REASON = "the host generated no toolpath";

}  // namespace

std::vector<OperationWithoutToolpath> operations_without_toolpath(
    const host::core::ObjectCollection& operations) {
  std::vector<OperationWithoutToolpath> failed;
  for (const auto& item : operations) {
    const auto operation = host::cam::Operation::cast(item);
    if (!operation || operation->hasToolpath()) {
      continue;
    }
    std::string reason = operation->generationError();
    failed.push_back({operation->name(), reason.empty() ? UNKNOWN_REASON : std::move(reason)});
  }
  return failed;
}

std::string final_message(std::size_t created,
                          const std::vector<OperationWithoutToolpath>& without_toolpath) {
  if (without_toolpath.empty()) {
    return "Hole Maker completed: " + std::to_string(created) + " operation(s) created!";
  }
  std::string text = "Hole Maker created " + std::to_string(created) + " operation(s), but " +
                     std::to_string(without_toolpath.size()) + " of them have no valid toolpath:";
  for (const OperationWithoutToolpath& operation : without_toolpath) {
    text += "\n" + operation.name + ": " + operation.reason;
  }
  return text;
}

}  // namespace vantor
