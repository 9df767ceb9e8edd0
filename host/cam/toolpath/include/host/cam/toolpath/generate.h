#pragma once

#include <stop_token>

#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath {

// The error text of a generation that was stopped before it finished.
inline constexpr const char* kCancelledText = "Toolpath generation was cancelled.";

// The toolpath of one operation ("drill", "thread" or "bore"), or an error that says why the
// host cannot machine it (no tool, no faces, a tool larger than the hole, a strategy or
// setting it does not know, no speed or feed). Once `stop` is requested, generation gives up
// within a few thousand holes' work and returns `kCancelledText` as its error.
GenerationResult generateToolpath(const OperationData& operation, std::stop_token stop = {});

}  // namespace host::cam::toolpath
