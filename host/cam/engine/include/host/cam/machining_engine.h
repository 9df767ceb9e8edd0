#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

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

// The holes an operation cuts to their full width (WCS, mm): every hole of a drill operation
// with a drill, reamer, boring bar or end mill, to the tool's radius; every hole of a bore to
// its radius less the stock it leaves. Nothing for other operations.
std::vector<toolpath::OpenedHole> holesOpenedBy(const OperationSnapshot& operation);

// The engine that computes real toolpaths: drill cycles, helical thread milling and bores.
class MachiningToolpathEngine : public ToolpathEngine {
 public:
  ToolpathResult generate(const OperationSnapshot& operation) override;
  ToolpathResult generateStoppable(const OperationSnapshot& operation,
                                   std::stop_token stop) override;
};

std::shared_ptr<ToolpathEngine> makeMachiningToolpathEngine();

}  // namespace host::cam
