#pragma once

// What the host itself reads from a setup's models, beside the add-in's hole analysis: the
// part's extent along a set of axes, which way its round holes point, and how much of a circle
// the cylinder under a hole's face covers (a slot's end or a hole cut by the part's edge is
// less than a full circle).

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "host/api/adsk.h"

namespace vantor::cli {

using Vec3 = std::array<double, 3>;

// A right-handed frame given by its unit axes in model coordinates.
struct Frame {
  Vec3 x;
  Vec3 y;
  Vec3 z;
};

// Lowest and highest coordinates of the part along a frame's axes, cm.
struct Extent {
  Vec3 low;
  Vec3 high;
};

struct PartialCut {
  // The same number for the same cut, whichever side it is seen from.
  std::size_t id = 0;
  // Centre of its rim at the end towards the direction looked from, model coordinates (cm).
  Vec3 rim_centre_cm{};
  double diameter_cm = 0.0;
  double depth_cm = 0.0;
  double arc_degrees = 0.0;
  // Whether it also opens towards the opposite direction.
  bool opens_both_ways = false;
};

class PartGeometry {
 public:
  // Reads the bodies of `models` (bodies, and occurrences placed by their transform).
  explicit PartGeometry(const std::vector<host::core::Ptr<host::core::Base>>& models);

  // The part's extent along the frame's axes; nothing when the part has no geometry.
  std::optional<Extent> extent(const Frame& frame) const;

  // The directions (unit, one sign each) of the axes of full round concave cylinders, i.e.
  // holes, that lie further than about 0.81 degrees from every model axis, in the order found.
  std::vector<Vec3> slanted_hole_axes() const;

  // The round cuts along `direction` that cover at least half a circle but not all of it (a
  // slot's end, a hole cut by the part's edge; a fillet covers less) and open towards it: a rim
  // of theirs borders a face that looks within 60 degrees of `direction`, the Hole Searcher's
  // rule. The faces of one cylinder, split by the modeller, count together.
  std::vector<PartialCut> partial_cuts(const Vec3& direction) const;

 private:
  struct CylinderKey {
    std::int64_t radius;
    std::int64_t foot[3];
    std::int64_t direction[3];
    bool operator==(const CylinderKey&) const = default;
  };
  struct CylinderKeyHash {
    std::size_t operator()(const CylinderKey& key) const;
  };
  struct Cylinder {
    Vec3 direction;
    bool concave = false;
    // Covered angle intervals, radians, in a reference frame of the axis line.
    std::vector<std::array<double, 2>> arcs;
    double radius = 0.0;
    // The axis line's point at parameter 0, and the faces' extent along `direction`.
    Vec3 foot{};
    double low = 0.0;
    double high = 0.0;
    // Outward normals of the other faces along its round edges (only for faces short of a full
    // circle: the others are never partial).
    std::vector<Vec3> rim_normals;
  };

  static CylinderKey key_of(const Vec3& point, const Vec3& direction, double radius);
  void add_cylinders(const TopoDS_Shape& shape);
  void add_rim_normals(const TopoDS_Shape& shape);

  std::vector<TopoDS_Shape> shapes_;
  std::unordered_map<CylinderKey, Cylinder, CylinderKeyHash> cylinders_;
  // Keys in the order first met, for a stable order of slanted axes.
  std::vector<CylinderKey> order_;
};

// The covered part of a circle, radians, of intervals [start, end] with end - start <= 2 pi.
double covered_angle(std::vector<std::array<double, 2>> arcs);

}  // namespace vantor::cli
