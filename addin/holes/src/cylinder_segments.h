#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "host/api/core/matrix3d.h"
#include "host/api/core/vector3d.h"
#include "host/api/fusion/brep.h"

namespace vantor::holes_detail {

// One cylindrical face of a hole and the WCS height of its first circular edge's centre.
struct CylinderSegment {
  host::core::Ptr<host::fusion::BRepFace> face;
  double z = 0.0;
};

// WCS (x, y) of a hole's axis in cm, each rounded to 6 decimals.
struct CentreKey {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const CentreKey& other) const { return x == other.x && y == other.y; }
};

struct CentreKeyHash {
  std::size_t operator()(const CentreKey& key) const;
};

// Segments grouped by centre, groups in the order of their first segment, each group's
// segments in the order their faces were met. All segments sit in one array, group after
// group, so that grouping thousands of holes makes a handful of allocations.
class SegmentGroups {
 public:
  // Groups `segments` by their centres (`keys[i]` is the centre of `segments[i]`). Hashing
  // keeps the grouping linear in the number of segments.
  static SegmentGroups by_centre(std::vector<CylinderSegment> segments,
                                 const std::vector<CentreKey>& keys);

  std::size_t count() const { return starts_.size() - 1; }
  std::span<CylinderSegment> group(std::size_t index) {
    return {segments_.data() + starts_[index], segments_.data() + starts_[index + 1]};
  }

 private:
  std::vector<CylinderSegment> segments_;
  // Group i is segments_[starts_[i], starts_[i + 1]).
  std::vector<std::size_t> starts_{0};
};

// The faces of `bodies` that can belong to a hole drilled along the setup's Z axis (either
// way): cylinders whose axis is within about 0.81 degrees of it, that have a circular edge, and
// whose material lies outside the cylinder (an outer face such as a boss is no hole).
SegmentGroups collect_cylinder_segments(
    const std::vector<host::core::Ptr<host::fusion::BRepBody>>& bodies,
    const host::core::Vector3D& setup_z_axis, const host::core::Matrix3D& modelToWcsTransform);

}  // namespace vantor::holes_detail
