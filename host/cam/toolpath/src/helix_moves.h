#pragma once

#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath::detail {

// Appends `turns` full turns about `centre`, starting and ending at angle 0 (centre.x + radius),
// climbing `rise` per turn (negative to descend). Each turn is two half-circle arcs, which every
// control reads without ambiguity.
void appendHelix(std::vector<Move>& moves, Point2 centre, double radius, double startZ, double rise,
                 int turns, MoveKind direction, double feed);

}  // namespace host::cam::toolpath::detail
