#include "host/cam/toolpath/generate.h"

#include "generation_common.h"
#include "host/cam/toolpath/cancellation.h"
#include "strategies.h"

namespace host::cam::toolpath {

const char* machiningKindLabel(MachiningKind kind) {
  switch (kind) {
    case MachiningKind::SpotDrill:
      return "Spot drill";
    case MachiningKind::Drill:
      return "Drill";
    case MachiningKind::Chamfer:
      return "Chamfer";
    case MachiningKind::Tap:
      return "Tap";
    case MachiningKind::ThreadMill:
      return "Thread mill";
    case MachiningKind::Bore:
      return "Bore";
  }
  return "";
}

GenerationResult generateToolpath(const OperationData& operation, std::stop_token stop) {
  if (std::string error = detail::commonError(operation); !error.empty()) {
    return {operation.name, std::nullopt, error};
  }
  try {
    if (operation.strategy == "drill") {
      return detail::drillToolpath(operation, stop);
    }
    if (operation.strategy == "thread") {
      return detail::threadToolpath(operation, stop);
    }
    if (operation.strategy == "bore") {
      return detail::boreToolpath(operation, stop);
    }
  } catch (const GenerationCancelled&) {
    return {operation.name, std::nullopt, kCancelledText};
  }
  return {operation.name, std::nullopt,
          "The host makes no toolpath for strategy '" + operation.strategy + "'."};
}

}  // namespace host::cam::toolpath
