#pragma once

#include <memory>
#include <string>
#include <variant>

#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath_engine.h"

namespace host::cam {

// The operation data toolpath generation works on, converted from the host's snapshot (units
// to millimetres, degrees and mm/min; faces to vertical hole segments), or the reason why the
// operation cannot be machined.
std::variant<toolpath::OperationData, std::string> operationDataOf(
    const OperationSnapshot& snapshot);

// A cylindrical face as a vertical hole segment: its axis position where it opens (its upper
// rim) and its heights, all in the face's WCS (mm).
toolpath::HoleSegment holeSegmentOf(const FaceData& face);

// The engine that computes real toolpaths: drill cycles, helical thread milling and bores.
class MachiningToolpathEngine : public ToolpathEngine {
 public:
  ToolpathResult generate(const OperationSnapshot& operation) override;
  ToolpathResult generateStoppable(const OperationSnapshot& operation,
                                   std::stop_token stop) override;
};

std::shared_ptr<ToolpathEngine> makeMachiningToolpathEngine();

}  // namespace host::cam
