#pragma once

#include "host/api/cam/parameters.h"
#include "host/cam/tool_record.h"

namespace host::cam::tools {

// The read-only parameters of a library tool, by the host's names: "tool_type",
// "tool_description", "tool_productId", "tool_vendor", "tool_unit" (texts), "tool_number",
// "tool_numberOfFlutes" (integers), "tool_diameter", "tool_threadPitch",
// "tool_threadPitchMin", "tool_threadPitchMax", "tool_fluteLength", "tool_overallLength",
// "tool_bodyLength", "tool_shoulderLength", "tool_shaftDiameter", "tool_cornerRadius",
// "tool_tipDiameter" (lengths in cm), "tool_pointAngle", "tool_taperAngle" (angles in rad).
// Only the values the entry gives exist. Expressions read as the host shows them: lengths in
// the entry's own unit ("6.8 mm", "0.25 in"), angles in degrees ("118 deg"), whole numbers
// plain ("2"), texts quoted ("'drill'"). Setting an expression or a value throws HostError.
Ptr<CAMParameters> makeToolParameters(const ToolRecord& tool);

}  // namespace host::cam::tools
