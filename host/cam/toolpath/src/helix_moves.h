#pragma once

#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath::detail {

// The feed of the tool centre on an arc of `pathRadius` inside a hole that puts `edgeFeed` on
// the cutting edge, which runs on `pathRadius + toolRadius` about the same centre: a small path
// radius would otherwise drive the edge many times faster than the feed that was asked for.
// Never below the smallest feed a program can state.
double internalArcFeed(double edgeFeed, double pathRadius, double toolRadius);

// Appends `turns` full turns about `centre`, starting and ending at angle 0 (centre.x + radius),
// climbing `rise` per turn (negative to descend). Each turn is two half-circle arcs, which every
// control reads without ambiguity.
void appendHelix(std::vector<Move>& moves, Point2 centre, double radius, double startZ, double rise,
                 int turns, MoveKind direction, double feed);

}  // namespace host::cam::toolpath::detail
