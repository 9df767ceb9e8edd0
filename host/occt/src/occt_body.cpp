#include <algorithm>
#include <atomic>
#include <utility>

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "brep_objects.h"
#include "host/api/core/host_call.h"
#include "occt_guard.h"

namespace host::occt {

namespace {

// Bodies get a serial number so that tokens stay unique when names repeat (two "Body1"s in
// different components, a proxy and its original).
std::string makeTokenPrefix(const std::string& name) {
  static std::atomic<unsigned long long> serial{0};
  return name + "#" + std::to_string(++serial);
}

}  // namespace

struct OcctBody::Topology {
  TopTools_IndexedMapOfShape faceMap;
  TopTools_IndexedMapOfShape edgeMap;
  fusion::BRepFaces faces;
  fusion::BRepEdges edges;
};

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

    TopExp::MapShapes(shape_, TopAbs_FACE, topology->faceMap);
    std::vector<core::Ptr<fusion::BRepFace>> faces;
    faces.reserve(static_cast<std::size_t>(topology->faceMap.Extent()));
    for (int i = 1; i <= topology->faceMap.Extent(); ++i) {
      const int index = i - 1;
      faces.push_back(BodyArena::make<OcctFace>(arena_, TopoDS::Face(topology->faceMap(i)), index,
                                                tokenPrefix_ + "/f" + std::to_string(index), self,
                                                arena_));
    }

    // Degenerated edges (the pole of a sphere, the apex of a cone) have no curve in space and
    // are no edges to the host.
    TopTools_IndexedMapOfShape allEdges;
    TopExp::MapShapes(shape_, TopAbs_EDGE, allEdges);
    std::vector<core::Ptr<fusion::BRepEdge>> edges;
    edges.reserve(static_cast<std::size_t>(allEdges.Extent()));
    for (int i = 1; i <= allEdges.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(allEdges(i));
      if (BRep_Tool::Degenerated(edge)) {
        continue;
      }
      const int index = topology->edgeMap.Add(edge) - 1;
      edges.push_back(BodyArena::make<OcctEdge>(
          arena_, edge, index, tokenPrefix_ + "/e" + std::to_string(index), self, arena_));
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
    const auto faceCount = static_cast<std::size_t>(topology.faceMap.Extent());
    const auto edgeCount = static_cast<std::size_t>(topology.edgeMap.Extent());
    std::vector<std::vector<int>> edgeIndicesOfFace(faceCount);
    std::vector<std::vector<int>> faceIndicesOfEdge(edgeCount);

    // One pass over the faces' boundaries. A seam edge bounds its face twice (once each way)
    // and is listed once; faces come in body order, so each edge's faces are in a stable order.
    for (std::size_t face = 0; face < faceCount; ++face) {
      const TopoDS_Shape& faceShape = topology.faceMap(static_cast<int>(face) + 1);
      for (TopExp_Explorer it(faceShape, TopAbs_EDGE); it.More(); it.Next()) {
        const int edge = topology.edgeMap.FindIndex(it.Current()) - 1;
        if (edge < 0) {
          continue;  // degenerated
        }
        std::vector<int>& edges = edgeIndicesOfFace[face];
        if (std::find(edges.begin(), edges.end(), edge) == edges.end()) {
          edges.push_back(edge);
          faceIndicesOfEdge[static_cast<std::size_t>(edge)].push_back(static_cast<int>(face));
        }
      }
    }

    auto adjacency = std::make_unique<Adjacency>();
    adjacency->edgesOfFace.reserve(faceCount);
    for (const std::vector<int>& indices : edgeIndicesOfFace) {
      std::vector<core::Ptr<fusion::BRepEdge>> edges;
      edges.reserve(indices.size());
      for (int index : indices) {
        edges.push_back(topology.edges.item(static_cast<std::size_t>(index)));
      }
      adjacency->edgesOfFace.emplace_back(std::move(edges));
    }
    adjacency->facesOfEdge.reserve(edgeCount);
    for (const std::vector<int>& indices : faceIndicesOfEdge) {
      std::vector<core::Ptr<fusion::BRepFace>> faces;
      faces.reserve(indices.size());
      for (int index : indices) {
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
