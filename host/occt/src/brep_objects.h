#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "body_arena.h"
#include "host/api/fusion/brep.h"

namespace host::occt {

class OcctBody;

// A face of an OcctBody. It refers to its body weakly: the body owns its faces and edges, so a
// strong reference back would keep the whole body alive forever.
class OcctFace final : public fusion::BRepFace {
 public:
  OcctFace(const TopoDS_Face& face, int index, std::string token,
           std::weak_ptr<const OcctBody> body, std::shared_ptr<BodyArena> arena);
  ~OcctFace() override;

  core::Ptr<core::Surface> geometry() const override;
  fusion::BRepEdges edges() const override;
  core::Ptr<core::SurfaceEvaluator> evaluator() const override;
  core::Ptr<fusion::BRepBody> body() const override;
  std::string entityToken() const override;

  const TopoDS_Face& occtFace() const { return face_; }

 private:
  std::shared_ptr<const OcctBody> lockBody(const char* where) const;

  TopoDS_Face face_;
  int index_;
  std::string token_;
  std::weak_ptr<const OcctBody> body_;
  // Where the face's geometry and evaluator are made; it outlives the body while the face lives.
  std::shared_ptr<BodyArena> arena_;
  // Built on first request; the host's objects are used from its one UI thread.
  mutable core::Ptr<core::Surface> geometry_;
  mutable core::Ptr<core::SurfaceEvaluator> evaluator_;
};

// An edge of an OcctBody; like a face it refers to its body weakly.
class OcctEdge final : public fusion::BRepEdge {
 public:
  // `geometry`, when given, is what the host shows in place of the edge's own curve (a rim
  // joined from arcs is a whole circle; see split_walls.h).
  OcctEdge(const TopoDS_Edge& edge, int index, std::string token,
           std::weak_ptr<const OcctBody> body, std::shared_ptr<BodyArena> arena,
           core::Ptr<core::Curve3D> geometry = nullptr);
  ~OcctEdge() override;

  core::Ptr<core::Curve3D> geometry() const override;
  fusion::BRepFaces faces() const override;
  core::Point3D pointOnEdge() const override;
  std::string entityToken() const override;

  const TopoDS_Edge& occtEdge() const { return edge_; }

 private:
  TopoDS_Edge edge_;
  int index_;
  std::string token_;
  std::weak_ptr<const OcctBody> body_;
  std::shared_ptr<BodyArena> arena_;
  mutable core::Ptr<core::Curve3D> geometry_;
  mutable std::optional<core::Point3D> middle_;
};

// A body over an OpenCASCADE shape in centimetres. Its faces and edges, and which edges bound
// which faces, are worked out once, on first request, so that walking every face and edge of a
// part with thousands of faces stays linear.
class OcctBody final : public fusion::BRepBody, public std::enable_shared_from_this<OcctBody> {
 public:
  OcctBody(TopoDS_Shape shape, std::string name);
  ~OcctBody() override;

  std::string name() const override;
  fusion::BRepFaces faces() const override;
  fusion::BRepEdges edges() const override;
  fusion::BRepFaces findBRepUsingRay(const core::Point3D& originPoint,
                                     const core::Vector3D& rayDirection,
                                     std::vector<core::Point3D>& hitPoints,
                                     double maxDistance) const override;

  const TopoDS_Shape& shape() const { return shape_; }

  // Adjacency for faces and edges, by their 0-based index in this body.
  fusion::BRepEdges edgesOfFace(int faceIndex) const;
  fusion::BRepFaces facesOfEdge(int edgeIndex) const;

 private:
  struct Topology;
  struct Adjacency;
  struct RayTargets;
  const Topology& topology() const;
  const Adjacency& adjacency() const;
  RayTargets& rayTargets() const;

  TopoDS_Shape shape_;
  std::string name_;
  std::string tokenPrefix_;
  std::shared_ptr<BodyArena> arena_;
  mutable std::unique_ptr<Topology> topology_;
  mutable std::unique_ptr<Adjacency> adjacency_;
  // Face boxes and per-face intersectors for ray casts, made on the first cast.
  mutable std::unique_ptr<RayTargets> rayTargets_;
};

}  // namespace host::occt
