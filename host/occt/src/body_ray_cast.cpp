// Ray casts against a body: which faces a ray meets and where, nearest first. A ray looks only
// at the faces whose boxes its stretch crosses, found through a grid of the faces' boxes, so
// one cast costs about the faces near it, not every face of the body.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include "body_ray_targets.h"
#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "occt_guard.h"

namespace host::occt {

namespace {

// Tolerance (cm) of the face intersectors and of the face boxes: a hundredth of a micrometre.
constexpr double kRayTolerance = 1e-6;

struct RayHit {
  double distance;
  int faceIndex;
  gp_Pnt point;
};

}  // namespace

FaceBoxGrid::FaceBoxGrid(std::vector<Bnd_Box> boxes)
    : boxes_(std::move(boxes)), lastQuery_(boxes_.size(), 0) {
  Bnd_Box all;
  for (const Bnd_Box& box : boxes_) {
    all.Add(box);
  }
  if (all.IsVoid()) {
    faces_.resize(1);
    return;
  }
  double low[3];
  double high[3];
  all.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
  // Cubic cells of about the volume per face; a flat side of the body's box gets one layer.
  double volume = 1.0;
  int spread = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = high[axis] - low[axis];
    if (extent > kRayTolerance) {
      volume *= extent;
      ++spread;
    }
  }
  const double perFace = volume / static_cast<double>(std::max<std::size_t>(boxes_.size(), 1));
  const double side = spread == 0 ? 1.0 : std::pow(perFace, 1.0 / spread);
  constexpr int kMostCellsPerAxis = 1024;
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = high[axis] - low[axis];
    origin_[axis] = low[axis];
    cells_[axis] = extent > kRayTolerance ? std::clamp(static_cast<int>(std::ceil(extent / side)),
                                                       1, kMostCellsPerAxis)
                                          : 1;
    cellSize_[axis] = extent > kRayTolerance ? extent / cells_[axis] : 1.0;
  }
  faces_.resize(static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2]);
  for (std::size_t face = 0; face < boxes_.size(); ++face) {
    if (boxes_[face].IsVoid()) {
      continue;
    }
    const CellRange range = cellsOf(boxes_[face]);
    for (int x = range.from[0]; x <= range.to[0]; ++x) {
      for (int y = range.from[1]; y <= range.to[1]; ++y) {
        for (int z = range.from[2]; z <= range.to[2]; ++z) {
          faces_[(static_cast<std::size_t>(x) * cells_[1] + y) * cells_[2] + z].push_back(
              static_cast<int>(face));
        }
      }
    }
  }
}

FaceBoxGrid::CellRange FaceBoxGrid::cellsOf(const Bnd_Box& box) const {
  double low[3];
  double high[3];
  box.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
  CellRange range{};
  for (int axis = 0; axis < 3; ++axis) {
    const auto cell = [&](double at) {
      const double index = std::floor((at - origin_[axis]) / cellSize_[axis]);
      return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(cells_[axis] - 1)));
    };
    range.from[axis] = cell(low[axis]);
    range.to[axis] = cell(high[axis]);
  }
  return range;
}

std::vector<int> FaceBoxGrid::facesMeeting(const Bnd_Box& box) {
  std::vector<int> met;
  if (box.IsVoid()) {
    return met;
  }
  ++query_;
  const CellRange range = cellsOf(box);
  for (int x = range.from[0]; x <= range.to[0]; ++x) {
    for (int y = range.from[1]; y <= range.to[1]; ++y) {
      for (int z = range.from[2]; z <= range.to[2]; ++z) {
        for (const int face :
             faces_[(static_cast<std::size_t>(x) * cells_[1] + y) * cells_[2] + z]) {
          std::size_t& last = lastQuery_[static_cast<std::size_t>(face)];
          if (last != query_) {
            last = query_;
            if (!box.IsOut(boxes_[static_cast<std::size_t>(face)])) {
              met.push_back(face);
            }
          }
        }
      }
    }
  }
  std::sort(met.begin(), met.end());
  return met;
}

OcctBody::RayTargets& OcctBody::rayTargets() const {
  if (rayTargets_) {
    return *rayTargets_;
  }
  const Topology& topology = this->topology();
  auto targets = std::make_unique<RayTargets>();
  const int faceCount = topology.shape.faces.Extent();
  std::vector<Bnd_Box> boxes(static_cast<std::size_t>(faceCount));
  for (int i = 1; i <= faceCount; ++i) {
    Bnd_Box& box = boxes[static_cast<std::size_t>(i - 1)];
    BRepBndLib::Add(topology.shape.faces(i), box, false);
    box.Enlarge(kRayTolerance);
  }
  targets->grid = std::make_unique<FaceBoxGrid>(std::move(boxes));
  targets->intersectors.resize(static_cast<std::size_t>(faceCount));
  rayTargets_ = std::move(targets);
  return *rayTargets_;
}

fusion::BRepFaces OcctBody::findBRepUsingRay(const core::Point3D& originPoint,
                                             const core::Vector3D& rayDirection,
                                             std::vector<core::Point3D>& hitPoints,
                                             double maxDistance) const {
  core::hostCall("BRepBody.findBRepUsingRay");
  hitPoints.clear();
  const double length = rayDirection.length();
  if (!(length > 0.0) || !std::isfinite(length)) {
    throw core::HostError("The ray's direction has no length", "BRepBody.findBRepUsingRay");
  }
  if (!(maxDistance > 0.0)) {
    return {};
  }
  const Topology& topology = this->topology();
  return guardOcct("BRepBody.findBRepUsingRay", [&]() -> fusion::BRepFaces {
    RayTargets& targets = rayTargets();
    const gp_Pnt origin(originPoint.x(), originPoint.y(), originPoint.z());
    const gp_Dir direction(rayDirection.x() / length, rayDirection.y() / length,
                           rayDirection.z() / length);
    const gp_Lin ray(origin, direction);
    const double reach = std::isfinite(maxDistance) ? maxDistance : Precision::Infinite();

    // The faces whose boxes the ray's stretch crosses; every face for an endless ray.
    std::vector<int> near;
    if (std::isfinite(maxDistance)) {
      Bnd_Box stretch;
      stretch.Add(origin);
      stretch.Add(origin.Translated(gp_Vec(direction) * maxDistance));
      stretch.Enlarge(kRayTolerance);
      near = targets.grid->facesMeeting(stretch);
    } else {
      for (int i = 0; i < topology.shape.faces.Extent(); ++i) {
        near.push_back(i);
      }
    }

    std::vector<RayHit> hits;
    for (const int index : near) {
      auto& intersector = targets.intersectors[static_cast<std::size_t>(index)];
      if (!intersector) {
        intersector = std::make_unique<IntCurvesFace_Intersector>(
            TopoDS::Face(topology.shape.faces(index + 1)), kRayTolerance);
      }
      intersector->Perform(ray, 0.0, reach);
      if (!intersector->IsDone()) {
        continue;
      }
      for (int i = 1; i <= intersector->NbPnt(); ++i) {
        hits.push_back({intersector->WParameter(i), index, intersector->Pnt(i)});
      }
    }
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
      return std::tie(a.distance, a.faceIndex) < std::tie(b.distance, b.faceIndex);
    });

    std::vector<core::Ptr<fusion::BRepFace>> faces;
    faces.reserve(hits.size());
    hitPoints.reserve(hits.size());
    for (const RayHit& hit : hits) {
      faces.push_back(topology.faces.item(static_cast<std::size_t>(hit.faceIndex)));
      hitPoints.emplace_back(hit.point.X(), hit.point.Y(), hit.point.Z());
    }
    return fusion::BRepFaces(std::move(faces));
  });
}

}  // namespace host::occt
