#include <atomic>
#include <utility>

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "body_ray_targets.h"
#include "brep_objects.h"
#include "host/api/core/host_call.h"
#include "occt_guard.h"
#include "shape_topology.h"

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
    const TopTools_IndexedMapOfShape& faceMap = topology->shape.faces;
    const TopTools_IndexedMapOfShape& edgeMap = topology->shape.edges;

    // Faces, then edges, each made one after another so that they lie together in the arena.
    std::vector<core::Ptr<fusion::BRepFace>> faces;
    faces.reserve(static_cast<std::size_t>(faceMap.Extent()));
    for (int i = 1; i <= faceMap.Extent(); ++i) {
      const int index = i - 1;
      faces.push_back(BodyArena::make<OcctFace>(arena_, TopoDS::Face(faceMap(i)), index,
                                                tokenPrefix_ + "/f" + std::to_string(index), self,
                                                arena_));
    }
    std::vector<core::Ptr<fusion::BRepEdge>> edges;
    edges.reserve(static_cast<std::size_t>(edgeMap.Extent()));
    for (int i = 1; i <= edgeMap.Extent(); ++i) {
      const int index = i - 1;
      edges.push_back(BodyArena::make<OcctEdge>(arena_, TopoDS::Edge(edgeMap(i)), index,
                                                tokenPrefix_ + "/e" + std::to_string(index), self,
                                                arena_));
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
    const IndexLists& edgesOfFace = topology.shape.edgesOfFace;
    const IndexLists facesOfEdge =
        facesOfEdges(edgesOfFace, static_cast<std::size_t>(topology.shape.edges.Extent()));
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
