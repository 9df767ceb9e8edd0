#pragma once

#include <cstddef>
#include <vector>

#include "host/cam/toolpath/geometry.h"

namespace host::cam::toolpath {

// A short order to visit `points` from `start` (an open path): nearest neighbour over a grid,
// then 2-opt moves within a window of the path. Close to linear in the number of points.
std::vector<std::size_t> shortVisitOrder(const std::vector<Point2>& points, Point2 start);

// Length of the path from `start` through `points` in `order`.
double pathLength(const std::vector<Point2>& points, const std::vector<std::size_t>& order,
                  Point2 start);

}  // namespace host::cam::toolpath
