#pragma once

#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath::detail {

// One per strategy; each assumes the common checks have passed.
GenerationResult drillToolpath(const OperationData& operation);
GenerationResult threadToolpath(const OperationData& operation);
GenerationResult boreToolpath(const OperationData& operation);

}  // namespace host::cam::toolpath::detail
