#include "host/cam/toolpath/height_field.h"

#include <algorithm>
#include <cmath>

namespace host::cam::toolpath {

namespace {

// The x range that the segment p..q covers while its y lies within [y0, y1]; false when it
// never does.
bool xRangeInBand(const Point2& p, const Point2& q, double y0, double y1, double& xMin,
                  double& xMax) {
  double t0 = 0.0, t1 = 1.0;
  const double dy = q.y - p.y;
  if (std::abs(dy) < 1e-15) {
    if (p.y < y0 || p.y > y1) {
      return false;
    }
  } else {
    double ta = (y0 - p.y) / dy, tb = (y1 - p.y) / dy;
    if (ta > tb) {
      std::swap(ta, tb);
    }
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) {
      return false;
    }
  }
  const double xa = p.x + (q.x - p.x) * t0, xb = p.x + (q.x - p.x) * t1;
  xMin = std::min(xa, xb);
  xMax = std::max(xa, xb);
  return true;
}

}  // namespace

HeightField::HeightField(Point2 origin, double cell, std::size_t columns, std::size_t rows,
                         double floor)
    : origin_(origin),
      cell_(cell),
      columns_(std::max<std::size_t>(columns, 1)),
      rows_(std::max<std::size_t>(rows, 1)),
      floor_(floor),
      heights_(columns_ * rows_, floor) {}

bool HeightField::span(double lo, double hi, double origin, double cell, std::size_t count,
                       std::size_t& first, std::size_t& last) {
  const double a = std::floor((lo - origin) / cell);
  const double b = std::floor((hi - origin) / cell);
  if (!(b >= 0.0) || !(a < static_cast<double>(count))) {
    return false;
  }
  first = a > 0.0 ? static_cast<std::size_t>(a) : 0;
  last = b < static_cast<double>(count - 1) ? static_cast<std::size_t>(b) : count - 1;
  return first <= last;
}

void HeightField::raiseTriangle(const Point3& a, const Point3& b, const Point3& c) {
  const double top = std::max({a.z, b.z, c.z});
  const Point2 corners[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
  const double yLo = std::min({a.y, b.y, c.y}), yHi = std::max({a.y, b.y, c.y});
  std::size_t firstRow = 0, lastRow = 0;
  if (!(top > floor_) || !span(yLo, yHi, origin_.y, cell_, rows_, firstRow, lastRow)) {
    return;
  }
  for (std::size_t row = firstRow; row <= lastRow; ++row) {
    const double y0 = origin_.y + cell_ * static_cast<double>(row);
    const double y1 = y0 + cell_;
    double xLo = 0.0, xHi = 0.0;
    bool any = false;
    for (int edge = 0; edge < 3; ++edge) {
      double eLo = 0.0, eHi = 0.0;
      if (xRangeInBand(corners[edge], corners[(edge + 1) % 3], y0, y1, eLo, eHi)) {
        xLo = any ? std::min(xLo, eLo) : eLo;
        xHi = any ? std::max(xHi, eHi) : eHi;
        any = true;
      }
    }
    std::size_t first = 0, last = 0;
    if (!any || !span(xLo, xHi, origin_.x, cell_, columns_, first, last)) {
      continue;
    }
    for (std::size_t column = first; column <= last; ++column) {
      double& height = at(column, row);
      height = std::max(height, top);
    }
  }
}

void HeightField::raiseSegment(Point2 a, Point2 b, double z, double margin) {
  std::size_t firstRow = 0, lastRow = 0;
  if (!(z > floor_) || !span(std::min(a.y, b.y) - margin, std::max(a.y, b.y) + margin, origin_.y,
                             cell_, rows_, firstRow, lastRow)) {
    return;
  }
  for (std::size_t row = firstRow; row <= lastRow; ++row) {
    const double y0 = origin_.y + cell_ * static_cast<double>(row);
    double xLo = 0.0, xHi = 0.0;
    if (xRangeInBand(a, b, y0 - margin, y0 + cell_ + margin, xLo, xHi)) {
      raiseRow(row, xLo - margin, xHi + margin, z);
    }
  }
}

void HeightField::raiseRow(std::size_t row, double xLo, double xHi, double z) {
  std::size_t first = 0, last = 0;
  if (row >= rows_ || !(z > floor_) || !span(xLo, xHi, origin_.x, cell_, columns_, first, last)) {
    return;
  }
  for (std::size_t column = first; column <= last; ++column) {
    double& height = at(column, row);
    height = std::max(height, z);
  }
}

double HeightField::highestAlong(Point2 a, Point2 b, double radius) const {
  radius = std::max(radius, 0.0);
  double highest = floor_;
  std::size_t firstRow = 0, lastRow = 0;
  if (!span(std::min(a.y, b.y) - radius, std::max(a.y, b.y) + radius, origin_.y, cell_, rows_,
            firstRow, lastRow)) {
    return highest;
  }
  for (std::size_t row = firstRow; row <= lastRow; ++row) {
    const double y0 = origin_.y + cell_ * static_cast<double>(row);
    // The corridor's cells in this row: where the segment runs within `radius` of the row's
    // band, widened by `radius` (a box around the round corridor: it errs on the safe side).
    double xLo = 0.0, xHi = 0.0;
    if (!xRangeInBand(a, b, y0 - radius, y0 + cell_ + radius, xLo, xHi)) {
      continue;
    }
    std::size_t first = 0, last = 0;
    if (!span(xLo - radius, xHi + radius, origin_.x, cell_, columns_, first, last)) {
      continue;
    }
    const double* cells = &heights_[row * columns_];
    for (std::size_t column = first; column <= last; ++column) {
      highest = std::max(highest, cells[column]);
    }
  }
  return highest;
}

}  // namespace host::cam::toolpath
