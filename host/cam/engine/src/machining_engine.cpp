#include "host/cam/machining_engine.h"

#include "host/cam/machined_toolpath.h"
#include "host/cam/toolpath/generate.h"

namespace host::cam {

namespace {

// Taps are meant to be wider than the tap-drill hole they cut their thread in.
bool isTap(const OperationSnapshot& operation) {
  return operation.tool && operation.tool->type.rfind("tap ", 0) == 0;
}

}  // namespace

ToolpathResult MachiningToolpathEngine::generate(const OperationSnapshot& operation) {
  return generateStoppable(operation, {});
}

ToolpathResult MachiningToolpathEngine::generateStoppable(const OperationSnapshot& operation,
                                                          std::stop_token stop) {
  if (operation.strategy == "folder") {
    return ToolpathResult::success();
  }
  // The host's own checks first, so that its reasons read the same with every engine.
  if (!operation.tool) {
    return ToolpathResult::failure("No tool selected.");
  }
  if (operation.faces.empty()) {
    return ToolpathResult::failure("No geometry selected.");
  }
  if (!isTap(operation)) {
    if (auto reason = validateOperation(operation)) {
      return ToolpathResult::failure(std::move(*reason));
    }
  }
  auto data = operationDataOf(operation);
  if (auto* reason = std::get_if<std::string>(&data)) {
    return ToolpathResult::failure(std::move(*reason));
  }
  toolpath::GenerationResult result =
      toolpath::generateToolpath(std::get<toolpath::OperationData>(data), std::move(stop));
  if (!result.ok()) {
    return ToolpathResult::failure(std::move(result.error));
  }
  auto machined = std::make_shared<Toolpath>();
  machined->path = std::move(*result.toolpath);
  return ToolpathResult::success(std::move(machined));
}

std::shared_ptr<ToolpathEngine> makeMachiningToolpathEngine() {
  return std::make_shared<MachiningToolpathEngine>();
}

}  // namespace host::cam
