#pragma once

#include <cstddef>
#include <unordered_map>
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

// Segments grouped by centre, groups in the order of their first segment. Hashing keeps the
// grouping linear in the number of faces; the vector keeps the order.
class SegmentGroups {
 public:
  void add(const CentreKey& key, CylinderSegment segment);
  std::vector<std::vector<CylinderSegment>>& groups() { return groups_; }

 private:
  std::unordered_map<CentreKey, std::size_t, CentreKeyHash> index_by_key_;
  std::vector<std::vector<CylinderSegment>> groups_;
};

// The faces of `bodies` that can belong to a hole drilled along the setup's Z axis (either
// way): cylinders whose axis is within about 0.81 degrees of it, that have a circular edge, and
// whose material lies outside the cylinder (an outer face such as a boss is no hole).
SegmentGroups collect_cylinder_segments(
    const std::vector<host::core::Ptr<host::fusion::BRepBody>>& bodies,
    const host::core::Vector3D& setup_z_axis, const host::core::Matrix3D& modelToWcsTransform);

}  // namespace vantor::holes_detail
