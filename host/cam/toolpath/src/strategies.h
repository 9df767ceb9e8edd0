#pragma once

#include <stop_token>

#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath::detail {

// One per strategy; each assumes the common checks have passed.
// They may throw GenerationCancelled once `stop` is requested.
GenerationResult drillToolpath(const OperationData& operation, const std::stop_token& stop);
GenerationResult threadToolpath(const OperationData& operation, const std::stop_token& stop);
GenerationResult boreToolpath(const OperationData& operation, const std::stop_token& stop);

}  // namespace host::cam::toolpath::detail
