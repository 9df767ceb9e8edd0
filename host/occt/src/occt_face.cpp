#include <utility>

#include "brep_objects.h"
#include "face_evaluator.h"
#include "face_geometry.h"
#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "occt_guard.h"

namespace host::occt {

OcctFace::OcctFace(const TopoDS_Face& face, int index, std::string token,
                   std::weak_ptr<const OcctBody> body, std::shared_ptr<BodyArena> arena)
    : face_(face),
      index_(index),
      token_(std::move(token)),
      body_(std::move(body)),
      arena_(std::move(arena)) {}

OcctFace::~OcctFace() = default;

std::shared_ptr<const OcctBody> OcctFace::lockBody(const char* where) const {
  std::shared_ptr<const OcctBody> body = body_.lock();
  if (!body) {
    throw core::HostError("The body of this face no longer exists.", where);
  }
  return body;
}

core::Ptr<core::Surface> OcctFace::geometry() const {
  core::hostCall("BRepFace.geometry");
  if (!geometry_) {
    geometry_ = guardOcct("BRepFace.geometry", [this] { return surfaceOf(face_, arena_); });
  }
  return geometry_;
}

fusion::BRepEdges OcctFace::edges() const {
  core::hostCall("BRepFace.edges");
  return lockBody("BRepFace.edges")->edgesOfFace(index_);
}

core::Ptr<core::SurfaceEvaluator> OcctFace::evaluator() const {
  core::hostCall("BRepFace.evaluator");
  if (!evaluator_) {
    evaluator_ = guardOcct("BRepFace.evaluator",
                           [this] { return BodyArena::make<FaceEvaluator>(arena_, face_); });
  }
  return evaluator_;
}

core::Ptr<fusion::BRepBody> OcctFace::body() const {
  core::hostCall("BRepFace.body");
  // The API hands out mutable handles; the body's state is only its lazily built caches.
  return std::const_pointer_cast<OcctBody>(lockBody("BRepFace.body"));
}

std::string OcctFace::entityToken() const {
  core::hostCall("BRepFace.entityToken");
  return token_;
}

}  // namespace host::occt
