#include <utility>

#include "brep_objects.h"
#include "edge_geometry.h"
#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "occt_guard.h"

namespace host::occt {

OcctEdge::OcctEdge(const TopoDS_Edge& edge, int index, std::string token,
                   std::weak_ptr<const OcctBody> body, std::shared_ptr<BodyArena> arena,
                   core::Ptr<core::Curve3D> geometry)
    : edge_(edge),
      index_(index),
      token_(std::move(token)),
      body_(std::move(body)),
      arena_(std::move(arena)),
      geometry_(std::move(geometry)) {}

OcctEdge::~OcctEdge() = default;

core::Ptr<core::Curve3D> OcctEdge::geometry() const {
  core::hostCall("BRepEdge.geometry");
  if (!geometry_) {
    geometry_ = guardOcct("BRepEdge.geometry", [this] { return curveOf(edge_, arena_); });
  }
  return geometry_;
}

fusion::BRepFaces OcctEdge::faces() const {
  core::hostCall("BRepEdge.faces");
  std::shared_ptr<const OcctBody> body = body_.lock();
  if (!body) {
    throw core::HostError("The body of this edge no longer exists.", "BRepEdge.faces");
  }
  return body->facesOfEdge(index_);
}

core::Point3D OcctEdge::pointOnEdge() const {
  core::hostCall("BRepEdge.pointOnEdge");
  if (!middle_) {
    middle_ = guardOcct("BRepEdge.pointOnEdge", [this] { return middleOf(edge_); });
  }
  return *middle_;
}

std::string OcctEdge::entityToken() const {
  core::hostCall("BRepEdge.entityToken");
  return token_;
}

}  // namespace host::occt
