#include "shape_topology.h"

#include <algorithm>

#include <BRep_Tool.hxx>
#include <NCollection_IncAllocator.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

namespace host::occt {

namespace {

// Walks the shape depth first, children in order, orientation and placement composed on the
// way down: the order in which TopExp_Explorer meets faces and edges, in one pass for both
// and without the explorer's allocation at every shape.
class TopologyWalk {
 public:
  explicit TopologyWalk(ShapeTopology& topology) : topology_(topology) {}

  void visit(const TopoDS_Shape& shape) {
    switch (shape.ShapeType()) {
      case TopAbs_FACE:
        face(shape);
        break;
      case TopAbs_EDGE:
        edge(shape);  // an edge outside any face
        break;
      case TopAbs_VERTEX:
        break;
      default:
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
          visit(it.Value());
        }
    }
  }

 private:
  void face(const TopoDS_Shape& shape) {
    const int known = topology_.faces.Extent();
    if (topology_.faces.Add(shape) <= known) {
      return;  // met before: its edges are known
    }
    faceStart_ = topology_.edgesOfFace.items.size();
    edgesUnder(shape);
    topology_.edgesOfFace.starts.push_back(topology_.edgesOfFace.items.size());
  }

  void edgesUnder(const TopoDS_Shape& shape) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
      const TopoDS_Shape& child = it.Value();
      if (child.ShapeType() == TopAbs_EDGE) {
        const int index = edge(child);
        if (index >= 0) {
          boundsCurrentFace(index);
        }
      } else if (child.ShapeType() < TopAbs_EDGE) {
        edgesUnder(child);  // a wire, or any other container of edges
      }
    }
  }

  // The edge's index, numbering it if new; -1 for a degenerated edge.
  int edge(const TopoDS_Shape& shape) {
    if (BRep_Tool::Degenerated(TopoDS::Edge(shape))) {
      return -1;
    }
    return topology_.edges.Add(shape) - 1;
  }

  void boundsCurrentFace(int edge) {
    std::vector<int>& items = topology_.edgesOfFace.items;
    const auto listed = items.begin() + static_cast<std::ptrdiff_t>(faceStart_);
    if (std::find(listed, items.end(), edge) == items.end()) {
      items.push_back(edge);
    }
  }

  ShapeTopology& topology_;
  std::size_t faceStart_ = 0;
};

}  // namespace

// The maps' entries live as long as the body: taking them from blocks saves a heap allocation
// per face and edge.
ShapeTopology::ShapeTopology()
    : faces(1, new NCollection_IncAllocator()), edges(1, new NCollection_IncAllocator()) {}

void collectTopology(const TopoDS_Shape& shape, ShapeTopology& topology) {
  if (!shape.IsNull()) {
    TopologyWalk(topology).visit(shape);
  }
}

IndexLists facesOfEdges(const IndexLists& edgesOfFace, std::size_t edgeCount) {
  IndexLists facesOfEdge;
  std::vector<std::size_t> facesPerEdge(edgeCount, 0);
  for (const int edge : edgesOfFace.items) {
    ++facesPerEdge[static_cast<std::size_t>(edge)];
  }
  facesOfEdge.starts.reserve(edgeCount + 1);
  for (const std::size_t count : facesPerEdge) {
    facesOfEdge.starts.push_back(facesOfEdge.starts.back() + count);
  }
  facesOfEdge.items.resize(edgesOfFace.items.size());
  // Going through the faces in order keeps each edge's faces in face order.
  std::vector<std::size_t> next(facesOfEdge.starts.begin(), facesOfEdge.starts.end() - 1);
  for (std::size_t face = 0; face < edgesOfFace.count(); ++face) {
    for (const int edge : edgesOfFace.list(face)) {
      facesOfEdge.items[next[static_cast<std::size_t>(edge)]++] = static_cast<int>(face);
    }
  }
  return facesOfEdge;
}

}  // namespace host::occt
