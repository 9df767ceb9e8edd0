#pragma once

#include <vector>

#include "host/cam/toolpath/geometry.h"

namespace host::cam::toolpath {

// Turns an operation's faces into holes: with `mergeSegments`, coaxial faces whose height
// ranges touch or overlap become one hole; otherwise each face is a hole of its own. Holes come
// back in the order their first face was given.
std::vector<Hole> groupHoles(const std::vector<HoleSegment>& faces, bool mergeSegments);

}  // namespace host::cam::toolpath
