#include "cylinder_segments.h"

#include <cmath>
#include <functional>
#include <memory_resource>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "host/api/core/curves.h"
#include "host/api/core/surfaces.h"
#include "vantor/holes/decimal_rounding.h"

namespace vantor::holes_detail {

using host::core::Ptr;

namespace {

// |cos| of the angle between a cylinder's axis and the setup's Z axis, at or above which the
// cylinder counts as parallel (about 0.81 degrees).
constexpr double kParallelAxisMinimum = 0.9999;
constexpr int kCentreDecimals = 6;

// The face's first circular edge and its circle, or nothing.
std::pair<Ptr<host::fusion::BRepEdge>, Ptr<host::core::Circle3D>> first_circular_edge(
    const host::fusion::BRepFace& face) {
  for (const Ptr<host::fusion::BRepEdge>& edge : face.edges()) {
    const Ptr<host::core::Curve3D> curve = edge->geometry();
    if (curve->curveType() == host::core::Curve3DTypes::Circle3DCurveType) {
      return {edge, host::core::Circle3D::cast(curve)};
    }
  }
  return {nullptr, nullptr};
}

// A cylinder bounds a hole when the material lies outside it, i.e. the face's outward normal
// points towards the axis. A boss's outer face points away. When the host cannot evaluate the
// normal the face is kept, as the axis and rim tests alone would keep it.
bool bounds_a_hole(const host::fusion::BRepFace& face, const host::core::Cylinder& cylinder,
                   const host::fusion::BRepEdge& rim) {
  const host::core::Point3D on_face = rim.pointOnEdge();
  host::core::Vector3D normal;
  if (!face.evaluator()->getNormalAtPoint(on_face, normal)) {
    return true;
  }
  const host::core::Vector3D& axis = cylinder.axis();
  host::core::Vector3D towards_axis = on_face.vectorTo(cylinder.origin());
  const double along_axis = towards_axis.dotProduct(axis) / axis.dotProduct(axis);
  towards_axis = {towards_axis.x() - along_axis * axis.x(),
                  towards_axis.y() - along_axis * axis.y(),
                  towards_axis.z() - along_axis * axis.z()};
  return normal.dotProduct(towards_axis) > 0.0;
}

}  // namespace

std::size_t CentreKeyHash::operator()(const CentreKey& key) const {
  // Adding 0.0 turns -0.0 into +0.0, which compares equal and so must hash equal.
  const std::size_t x_hash = std::hash<double>{}(key.x + 0.0);
  const std::size_t y_hash = std::hash<double>{}(key.y + 0.0);
  return x_hash ^ (y_hash + 0x9e3779b97f4a7c15ULL + (x_hash << 6) + (x_hash >> 2));
}

SegmentGroups SegmentGroups::by_centre(std::vector<CylinderSegment> segments,
                                       const std::vector<CentreKey>& keys) {
  // The index lives only while grouping; its nodes come from one arena, freed at once.
  std::pmr::monotonic_buffer_resource arena;
  std::pmr::unordered_map<CentreKey, std::size_t, CentreKeyHash> index_by_key(&arena);
  index_by_key.reserve(segments.size());
  std::vector<std::size_t> group_of(segments.size());
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto [found, inserted] = index_by_key.try_emplace(keys[i], sizes.size());
    if (inserted) {
      sizes.push_back(0);
    }
    group_of[i] = found->second;
    ++sizes[found->second];
  }

  SegmentGroups groups;
  groups.starts_.reserve(sizes.size() + 1);
  for (const std::size_t size : sizes) {
    groups.starts_.push_back(groups.starts_.back() + size);
  }
  std::vector<std::size_t> next(groups.starts_.begin(), groups.starts_.end() - 1);
  groups.segments_.resize(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    groups.segments_[next[group_of[i]]++] = std::move(segments[i]);
  }
  return groups;
}

SegmentGroups collect_cylinder_segments(const std::vector<Ptr<host::fusion::BRepBody>>& bodies,
                                        const host::core::Vector3D& setup_z_axis,
                                        const host::core::Matrix3D& modelToWcsTransform) {
  std::vector<CylinderSegment> segments;
  std::vector<CentreKey> keys;
  for (const Ptr<host::fusion::BRepBody>& body : bodies) {
    const host::fusion::BRepFaces faces = body->faces();
    segments.reserve(segments.size() + faces.count());
    keys.reserve(keys.size() + faces.count());
    for (const Ptr<host::fusion::BRepFace>& face : faces) {
      const Ptr<host::core::Surface> geom = face->geometry();
      if (geom->surfaceType() != host::core::SurfaceTypes::CylinderSurfaceType) {
        continue;
      }
      const Ptr<host::core::Cylinder> cylinder = host::core::Cylinder::cast(geom);
      if (!cylinder) {
        throw std::runtime_error("A cylindrical face has no cylinder geometry");
      }
      if (std::fabs(cylinder->axis().dotProduct(setup_z_axis)) < kParallelAxisMinimum) {
        continue;
      }
      const auto [rim, circle] = first_circular_edge(*face);
      if (!rim) {
        continue;
      }
      if (!circle) {
        throw std::runtime_error("A circular edge has no circle geometry");
      }
      if (!bounds_a_hole(*face, *cylinder, *rim)) {
        continue;
      }
      host::core::Point3D centre = circle->center().copy();
      centre.transformBy(modelToWcsTransform);
      keys.push_back({round_decimals(centre.x(), kCentreDecimals),
                      round_decimals(centre.y(), kCentreDecimals)});
      segments.push_back({face, centre.z()});
    }
  }
  return SegmentGroups::by_centre(std::move(segments), keys);
}

}  // namespace vantor::holes_detail
