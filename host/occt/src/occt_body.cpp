#include <atomic>
#include <optional>
#include <utility>

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "body_ray_targets.h"
#include "brep_objects.h"
#include "host/api/core/host_call.h"
#include "occt_guard.h"
#include "shape_topology.h"
#include "split_walls.h"

namespace host::occt {

namespace {

// Bodies get a serial number so that tokens stay unique when names repeat (two "Body1"s in
// different components, a proxy and its original).
std::string makeTokenPrefix(const std::string& name) {
  static std::atomic<unsigned long long> serial{0};
  return name + "#" + std::to_string(++serial);
}

}  // namespace

struct OcctBody::Adjacency {
  std::vector<fusion::BRepEdges> edgesOfFace;
  std::vector<fusion::BRepFaces> facesOfEdge;
};

OcctBody::OcctBody(TopoDS_Shape shape, std::string name)
    : shape_(std::move(shape)),
      name_(std::move(name)),
      tokenPrefix_(makeTokenPrefix(name_)),
      arena_(std::make_shared<BodyArena>()) {}

OcctBody::~OcctBody() = default;

std::string OcctBody::name() const {
  core::hostCall("BRepBody.name");
  return name_;
}

fusion::BRepFaces OcctBody::faces() const {
  core::hostCall("BRepBody.faces");
  return topology().faces;
}

fusion::BRepEdges OcctBody::edges() const {
  core::hostCall("BRepBody.edges");
  return topology().edges;
}

const OcctBody::Topology& OcctBody::topology() const {
  if (topology_) {
    return *topology_;
  }
  return guardOcct("BRepBody.faces", [this]() -> const Topology& {
    auto topology = std::make_unique<Topology>();
    const std::weak_ptr<const OcctBody> self = weak_from_this();
    collectTopology(shape_, topology->shape);
    topology->joined = joinSplitWalls(topology->shape, arena_);
    const TopTools_IndexedMapOfShape& faceMap = topology->shape.faces;
    const TopTools_IndexedMapOfShape& edgeMap = topology->shape.edges;
    const std::optional<JoinedWalls>& joined = topology->joined;
    const int faceCount = joined ? static_cast<int>(joined->faces.size()) : faceMap.Extent();
    const int edgeCount = joined ? static_cast<int>(joined->edges.size()) : edgeMap.Extent();

    // Faces, then edges, each made one after another so that they lie together in the arena.
    std::vector<core::Ptr<fusion::BRepFace>> faces;
    faces.reserve(static_cast<std::size_t>(faceCount));
    for (int index = 0; index < faceCount; ++index) {
      const int shapeIndex = joined ? joined->faces[static_cast<std::size_t>(index)] : index;
      faces.push_back(BodyArena::make<OcctFace>(arena_, TopoDS::Face(faceMap(shapeIndex + 1)),
                                                index, tokenPrefix_ + "/f" + std::to_string(index),
                                                self, arena_));
    }
    std::vector<core::Ptr<fusion::BRepEdge>> edges;
    edges.reserve(static_cast<std::size_t>(edgeCount));
    for (int index = 0; index < edgeCount; ++index) {
      const auto at = static_cast<std::size_t>(index);
      const int shapeIndex = joined ? joined->edges[at] : index;
      edges.push_back(BodyArena::make<OcctEdge>(arena_, TopoDS::Edge(edgeMap(shapeIndex + 1)),
                                                index, tokenPrefix_ + "/e" + std::to_string(index),
                                                self, arena_,
                                                joined ? joined->joinedCurves[at] : nullptr));
    }

    topology->faces = fusion::BRepFaces(std::move(faces));
    topology->edges = fusion::BRepEdges(std::move(edges));
    topology_ = std::move(topology);
    return *topology_;
  });
}

const OcctBody::Adjacency& OcctBody::adjacency() const {
  if (adjacency_) {
    return *adjacency_;
  }
  const Topology& topology = this->topology();
  return guardOcct("BRepEdge.faces", [this, &topology]() -> const Adjacency& {
    const IndexLists& edgesOfFace =
        topology.joined ? topology.joined->edgesOfFace : topology.shape.edgesOfFace;
    const IndexLists facesOfEdge = facesOfEdges(edgesOfFace, topology.edges.count());
    auto adjacency = std::make_unique<Adjacency>();
    adjacency->edgesOfFace.reserve(edgesOfFace.count());
    for (std::size_t face = 0; face < edgesOfFace.count(); ++face) {
      std::vector<core::Ptr<fusion::BRepEdge>> edges;
      edges.reserve(edgesOfFace.list(face).size());
      for (const int index : edgesOfFace.list(face)) {
        edges.push_back(topology.edges.item(static_cast<std::size_t>(index)));
      }
      adjacency->edgesOfFace.emplace_back(std::move(edges));
    }
    adjacency->facesOfEdge.reserve(facesOfEdge.count());
    for (std::size_t edge = 0; edge < facesOfEdge.count(); ++edge) {
      std::vector<core::Ptr<fusion::BRepFace>> faces;
      faces.reserve(facesOfEdge.list(edge).size());
      for (const int index : facesOfEdge.list(edge)) {
        faces.push_back(topology.faces.item(static_cast<std::size_t>(index)));
      }
      adjacency->facesOfEdge.emplace_back(std::move(faces));
    }
    adjacency_ = std::move(adjacency);
    return *adjacency_;
  });
}

fusion::BRepEdges OcctBody::edgesOfFace(int faceIndex) const {
  return adjacency().edgesOfFace.at(static_cast<std::size_t>(faceIndex));
}

fusion::BRepFaces OcctBody::facesOfEdge(int edgeIndex) const {
  return adjacency().facesOfEdge.at(static_cast<std::size_t>(edgeIndex));
}

}  // namespace host::occt
