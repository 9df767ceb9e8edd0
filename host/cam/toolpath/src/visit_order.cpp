#include "host/cam/toolpath/visit_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/cam/toolpath/cancellation.h"

namespace host::cam::toolpath {

namespace {

// Points bucketed in a uniform grid of about one point per cell. Taking a point out swaps it
// to the end of its cell's live range, so each cell keeps its live points first.
class PointGrid {
 public:
  explicit PointGrid(const std::vector<Point2>& points) : points_(points) {
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point2& p : points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    const double width = maxX - minX, height = maxY - minY;
    const double n = static_cast<double>(points.size());
    // About one point per cell, but never cells narrower than the longer side over n: a thin
    // layout (a row with one hole a hair off it) would otherwise get billions of cells.
    double cell = std::max(std::sqrt(width * height / n), std::max(width, height) / n);
    if (!(cell > 0.0) || !std::isfinite(cell)) {
      cell = 1.0;
    }
    cell_ = cell;
    minX_ = std::isfinite(minX) ? minX : 0.0;
    minY_ = std::isfinite(minY) ? minY : 0.0;
    const long most = static_cast<long>(points.size()) + 1;
    columns_ = boundedIndex(width / cell, most - 1) + 1;
    rows_ = boundedIndex(height / cell, most - 1) + 1;

    const std::size_t cellCount = static_cast<std::size_t>(columns_ * rows_);
    start_.assign(cellCount + 1, 0);
    for (const Point2& p : points) {
      ++start_[cellIndex(p) + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c) {
      start_[c + 1] += start_[c];
    }
    live_.assign(cellCount, 0);
    slots_.resize(points.size());
    slotOf_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::size_t c = cellIndex(points[i]);
      const std::size_t slot = start_[c] + live_[c]++;
      slots_[slot] = i;
      slotOf_[i] = slot;
    }
  }

  void remove(std::size_t point) {
    const std::size_t c = cellIndex(points_[point]);
    const std::size_t last = start_[c] + --live_[c];
    const std::size_t slot = slotOf_[point];
    const std::size_t moved = slots_[last];
    std::swap(slots_[slot], slots_[last]);
    slotOf_[moved] = slot;
    slotOf_[point] = last;
  }

  // The nearest live point to `from`; searches rings of cells outwards until no closer point
  // can lie beyond the ring.
  std::size_t nearest(const Point2& from) const {
    const long cx = column(from.x);
    const long cy = row(from.y);
    // Distance from `from` to the grid, when it lies outside it.
    const double outside =
        std::max({0.0, minX_ - from.x, from.x - (minX_ + cell_ * static_cast<double>(columns_)),
                  minY_ - from.y, from.y - (minY_ + cell_ * static_cast<double>(rows_))});
    const long maxRing = std::max(columns_, rows_);
    std::size_t best = points_.size();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (long ring = 0; ring <= maxRing; ++ring) {
      if (best != points_.size() &&
          bestDistance <= std::max(outside, static_cast<double>(ring - 1) * cell_)) {
        break;
      }
      // Rows outside the grid are skipped without a visit, so a one-row grid costs a ring
      // its two end cells.
      for (long y = std::max(cy - ring, 0L); y <= std::min(cy + ring, rows_ - 1); ++y) {
        const bool edgeRow = y == cy - ring || y == cy + ring;
        const long step = edgeRow ? 1 : 2 * ring;
        for (long x = cx - ring; x <= cx + ring; x += std::max(step, 1L)) {
          if (x < 0 || x >= columns_) {
            continue;
          }
          const std::size_t c = static_cast<std::size_t>(y * columns_ + x);
          for (std::size_t s = start_[c]; s < start_[c] + live_[c]; ++s) {
            const double d = distance(points_[slots_[s]], from);
            // An infinite distance (coordinates near the double range) still gives a point.
            if (d < bestDistance || best == points_.size()) {
              bestDistance = d;
              best = slots_[s];
              // Nothing is nearer than a coincident point: holes stacked on one spot cost
              // one look each, not a scan of the whole stack.
              if (d == 0.0) {
                return best;
              }
            }
          }
        }
      }
    }
    return best;
  }

 private:
  // `value` as a cell index in 0..most; NaN and values beyond either end are clamped before
  // the conversion, which would be undefined for them.
  static long boundedIndex(double value, long most) {
    if (!(value > 0.0)) {
      return 0;
    }
    if (!(value < static_cast<double>(most))) {
      return most;
    }
    return static_cast<long>(value);
  }
  long column(double x) const {
    return boundedIndex(std::floor((x - minX_) / cell_), columns_ - 1);
  }
  long row(double y) const { return boundedIndex(std::floor((y - minY_) / cell_), rows_ - 1); }
  std::size_t cellIndex(const Point2& p) const {
    return static_cast<std::size_t>(row(p.y) * columns_ + column(p.x));
  }

  const std::vector<Point2>& points_;
  double cell_ = 1.0;
  double minX_ = 0.0;
  double minY_ = 0.0;
  long columns_ = 1;
  long rows_ = 1;
  std::vector<std::size_t> start_;
  std::vector<std::size_t> live_;
  std::vector<std::size_t> slots_;
  std::vector<std::size_t> slotOf_;
};

// How many points the loops below handle between two looks at the stop token.
constexpr std::size_t kStopCheckInterval = 1024;

std::vector<std::size_t> nearestNeighbourOrder(const std::vector<Point2>& points, Point2 start,
                                               const std::stop_token& stop) {
  PointGrid grid(points);
  std::vector<std::size_t> order;
  order.reserve(points.size());
  Point2 at = start;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k % kStopCheckInterval == 0) {
      throwIfStopped(stop);
    }
    const std::size_t next = grid.nearest(at);
    grid.remove(next);
    order.push_back(next);
    at = points[next];
  }
  return order;
}

// 2-opt on the open path: reverses order[i..j] when that shortens it, for j at most `window`
// places after i, so each pass costs O(n x window).
void improveByTwoOpt(const std::vector<Point2>& points, std::vector<std::size_t>& order,
                     Point2 start, const std::stop_token& stop) {
  constexpr std::size_t kWindow = 48;
  constexpr int kMaxPasses = 6;
  const std::size_t n = order.size();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool improved = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (i % kStopCheckInterval == 0) {
        throwIfStopped(stop);
      }
      const Point2 before = i == 0 ? start : points[order[i - 1]];
      const std::size_t last = std::min(n - 1, i + kWindow);
      for (std::size_t j = i + 1; j <= last; ++j) {
        const Point2& first = points[order[i]];
        const Point2& end = points[order[j]];
        double delta = distance(before, end) - distance(before, first);
        if (j + 1 < n) {
          const Point2& after = points[order[j + 1]];
          delta += distance(first, after) - distance(end, after);
        }
        if (delta < -1e-9) {
          std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                       order.begin() + static_cast<std::ptrdiff_t>(j) + 1);
          improved = true;
        }
      }
    }
    if (!improved) {
      break;
    }
  }
}

}  // namespace

std::vector<std::size_t> shortVisitOrder(const std::vector<Point2>& points, Point2 start,
                                         const std::stop_token& stop) {
  // A point without finite coordinates has no distance to anything: such points keep their
  // given order after the others.
  std::vector<Point2> finite;
  std::vector<std::size_t> finiteIndex;
  std::vector<std::size_t> rest;
  finite.reserve(points.size());
  finiteIndex.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (std::isfinite(points[i].x) && std::isfinite(points[i].y)) {
      finite.push_back(points[i]);
      finiteIndex.push_back(i);
    } else {
      rest.push_back(i);
    }
  }
  if (!std::isfinite(start.x) || !std::isfinite(start.y)) {
    start = {};
  }
  std::vector<std::size_t> order;
  order.reserve(points.size());
  if (!finite.empty()) {
    std::vector<std::size_t> finiteOrder = nearestNeighbourOrder(finite, start, stop);
    improveByTwoOpt(finite, finiteOrder, start, stop);
    for (std::size_t k : finiteOrder) {
      order.push_back(finiteIndex[k]);
    }
  }
  order.insert(order.end(), rest.begin(), rest.end());
  return order;
}

double pathLength(const std::vector<Point2>& points, const std::vector<std::size_t>& order,
                  Point2 start) {
  double length = 0.0;
  Point2 at = start;
  for (std::size_t index : order) {
    length += distance(at, points[index]);
    at = points[index];
  }
  return length;
}

}  // namespace host::cam::toolpath
