#pragma once

// Stopping a drill's tip higher at one hole of a drilling cycle, where its point would break
// through the floor under the hole into a face the Hole Maker did not see: the hole is still
// drilled, only less deep under its bottom.

#include <optional>

#include "host/cam/toolpath/toolpath.h"

namespace host::cam::verify {

// How far (mm) a lifted tip stays above the face it would have opened: the margin the Hole Maker
// keeps under the tips it stops itself.
inline constexpr double kTipMarginAboveFace = 0.5;

// The drilling toolpath with the tip at `hole` (an index of `path.holes` and of its cycle's
// points) stopped `breakThrough` + kTipMarginAboveFace mm higher. Nothing when the toolpath has
// no cycle point for that hole, or when the lifted tip would no longer reach below the hole's
// top.
std::optional<toolpath::Toolpath> withTipLifted(const toolpath::Toolpath& path, int hole,
                                                double breakThrough);

}  // namespace host::cam::verify
