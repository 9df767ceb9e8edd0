#pragma once

#include <cstddef>
#include <vector>

#include "host/cam/toolpath/geometry.h"

namespace host::cam::toolpath {

// The highest material of a part seen from above, over square cells in the setup's WCS (mm):
// each cell holds the highest point of anything that lies over it, or `floor` where nothing
// does. Heights only ever err upwards, so a tool that clears the field clears the part.
class HeightField {
 public:
  // A field over the rectangle from `origin` with `columns` x `rows` cells of side `cell`.
  HeightField(Point2 origin, double cell, std::size_t columns, std::size_t rows, double floor);

  // Raises every cell the triangle's outline covers to at least the triangle's highest corner.
  void raiseTriangle(const Point3& a, const Point3& b, const Point3& c);

  // Raises every cell within `margin` of the segment from `a` to `b` (measured along X and Y
  // apart) to at least `z`.
  void raiseSegment(Point2 a, Point2 b, double z, double margin);

  // Raises the cells of `row` that the X range from `xLo` to `xHi` overlaps to at least `z`.
  void raiseRow(std::size_t row, double xLo, double xHi, double z);

  // The highest material within `radius` of the segment from `a` to `b` (a point when they
  // coincide); `floor` where there is none. Costs the cells of that corridor.
  double highestAlong(Point2 a, Point2 b, double radius) const;

  double floor() const { return floor_; }
  double cell() const { return cell_; }
  Point2 origin() const { return origin_; }
  std::size_t rows() const { return rows_; }

 private:
  double& at(std::size_t column, std::size_t row) { return heights_[row * columns_ + column]; }
  // The cells from `lo` to `hi` along one axis, clamped to the field; false when none.
  static bool span(double lo, double hi, double origin, double cell, std::size_t count,
                   std::size_t& first, std::size_t& last);

  Point2 origin_;
  double cell_;
  std::size_t columns_;
  std::size_t rows_;
  double floor_;
  std::vector<double> heights_;
};

}  // namespace host::cam::toolpath
