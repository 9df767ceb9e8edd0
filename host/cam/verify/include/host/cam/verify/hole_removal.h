#pragma once

// Leaving holes out of a generated toolpath, so that a hole whose cut would damage the part is
// not posted while the operation's other holes are.

#include <optional>
#include <set>

#include "host/cam/toolpath/toolpath.h"

namespace host::cam::verify {

// The toolpath without the holes at these indices of `path.holes` (their cycle points, or their
// moves); nothing when no hole remains. A milling toolpath still starts with a rapid at the
// clearance height over its first hole; where a hole was left out, the tool goes over to the
// next one at the clearance height.
std::optional<toolpath::Toolpath> withoutHoles(const toolpath::Toolpath& path,
                                               const std::set<int>& holes);

}  // namespace host::cam::verify
