// Ray casts against a body: which faces a ray meets and where, nearest first. A ray looks only
// at the faces whose boxes its stretch crosses, so one cast costs about the faces near it,
// not every face of the body.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_HArray1OfBox.hxx>
#include <Precision.hxx>
#include <TColStd_ListIteratorOfListOfInteger.hxx>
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

OcctBody::RayTargets& OcctBody::rayTargets() const {
  if (rayTargets_) {
    return *rayTargets_;
  }
  const Topology& topology = this->topology();
  auto targets = std::make_unique<RayTargets>();
  const int faceCount = topology.shape.faces.Extent();
  targets->intersectors.resize(static_cast<std::size_t>(faceCount));
  if (faceCount > 0) {
    Handle(Bnd_HArray1OfBox) boxes = new Bnd_HArray1OfBox(1, faceCount);
    Bnd_Box all;
    for (int i = 1; i <= faceCount; ++i) {
      Bnd_Box box;
      BRepBndLib::Add(topology.shape.faces(i), box, false);
      box.Enlarge(kRayTolerance);
      boxes->SetValue(i, box);
      all.Add(box);
    }
    targets->faceBoxes.Initialize(all, boxes);
    targets->anyFace = true;
  }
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
    if (!targets.anyFace) {
      return {};
    }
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
      for (TColStd_ListIteratorOfListOfInteger it(targets.faceBoxes.Compare(stretch)); it.More();
           it.Next()) {
        near.push_back(it.Value());
      }
    } else {
      for (int i = 1; i <= topology.shape.faces.Extent(); ++i) {
        near.push_back(i);
      }
    }

    std::vector<RayHit> hits;
    for (const int index : near) {
      auto& intersector = targets.intersectors[static_cast<std::size_t>(index - 1)];
      if (!intersector) {
        intersector = std::make_unique<IntCurvesFace_Intersector>(
            TopoDS::Face(topology.shape.faces(index)), kRayTolerance);
      }
      intersector->Perform(ray, 0.0, reach);
      if (!intersector->IsDone()) {
        continue;
      }
      for (int i = 1; i <= intersector->NbPnt(); ++i) {
        hits.push_back({intersector->WParameter(i), index - 1, intersector->Pnt(i)});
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
