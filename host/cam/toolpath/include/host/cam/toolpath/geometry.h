#pragma once

#include <cmath>

namespace host::cam::toolpath {

// Positions in the setup's work coordinate system, in millimetres.
struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline double distance(const Point2& a, const Point2& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// One cylindrical face of a hole, in the setup's WCS in millimetres: where its axis crosses the
// XY plane, the axis direction, the heights where the face starts (top) and ends (bottom) and
// its radius.
struct HoleSegment {
  Point2 axis;
  Point3 direction{0.0, 0.0, 1.0};
  double top = 0.0;
  double bottom = 0.0;
  double radius = 0.0;
  bool opensBelow = false;  // the hole leaves the part at this face's bottom
};

// A hole as one operation machines it: one segment, or several coaxial segments merged.
struct Hole {
  Point2 axis;
  double top = 0.0;         // where the hole opens
  double bottom = 0.0;      // its lowest point
  double topRadius = 0.0;   // radius where it opens
  double minRadius = 0.0;   // the narrowest segment
  bool opensBelow = false;  // a through hole: it leaves the part at its bottom
};

}  // namespace host::cam::toolpath
