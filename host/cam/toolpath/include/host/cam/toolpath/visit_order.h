#pragma once

#include <cstddef>
#include <stop_token>
#include <vector>

#include "host/cam/toolpath/geometry.h"

namespace host::cam::toolpath {

// A short order to visit `points` from `start` (an open path): nearest neighbour over a grid,
// then 2-opt moves within a window of the path. Close to linear in the number of points for
// any layout (rows, near-rows, stacked points, far-apart points). Throws GenerationCancelled
// once `stop` is requested.
std::vector<std::size_t> shortVisitOrder(const std::vector<Point2>& points, Point2 start,
                                         const std::stop_token& stop = {});

// Length of the path from `start` through `points` in `order`.
double pathLength(const std::vector<Point2>& points, const std::vector<std::size_t>& order,
                  Point2 start);

}  // namespace host::cam::toolpath
