#include "boundary_indices.h"

#include <algorithm>

#include <TopoDS_Iterator.hxx>

namespace host::occt {

namespace {

// Calls `visit` with each edge under `shape`, in the order (and with the orientation and
// placement) TopExp_Explorer gives them, without the explorer's allocation per shape.
template <class Visit>
void forEachEdgeOf(const TopoDS_Shape& shape, Visit& visit) {
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
    const TopoDS_Shape& child = it.Value();
    if (child.ShapeType() == TopAbs_EDGE) {
      visit(child);
    } else if (child.ShapeType() < TopAbs_EDGE) {
      forEachEdgeOf(child, visit);  // a wire, or any other container of edges
    }
  }
}

}  // namespace

BoundaryIndices boundaryIndices(const TopTools_IndexedMapOfShape& faces,
                                const TopTools_IndexedMapOfShape& edges) {
  const auto faceCount = static_cast<std::size_t>(faces.Extent());
  const auto edgeCount = static_cast<std::size_t>(edges.Extent());
  BoundaryIndices result;

  // One pass over the faces' boundaries.
  IndexLists& edgesOfFace = result.edgesOfFace;
  edgesOfFace.starts.reserve(faceCount + 1);
  edgesOfFace.items.reserve(2 * edgeCount);
  std::vector<std::size_t> facesPerEdge(edgeCount, 0);
  for (std::size_t face = 0; face < faceCount; ++face) {
    const std::size_t start = edgesOfFace.items.size();
    auto visit = [&](const TopoDS_Shape& edgeShape) {
      const int edge = edges.FindIndex(edgeShape) - 1;
      if (edge < 0) {
        return;  // degenerated
      }
      const auto listed = edgesOfFace.items.begin() + static_cast<std::ptrdiff_t>(start);
      if (std::find(listed, edgesOfFace.items.end(), edge) != edgesOfFace.items.end()) {
        return;  // the seam's second pass
      }
      edgesOfFace.items.push_back(edge);
      ++facesPerEdge[static_cast<std::size_t>(edge)];
    };
    forEachEdgeOf(faces(static_cast<int>(face) + 1), visit);
    edgesOfFace.starts.push_back(edgesOfFace.items.size());
  }

  // The same pairs the other way round; going through the faces in order keeps each edge's
  // faces in face order.
  IndexLists& facesOfEdge = result.facesOfEdge;
  facesOfEdge.starts.reserve(edgeCount + 1);
  for (const std::size_t count : facesPerEdge) {
    facesOfEdge.starts.push_back(facesOfEdge.starts.back() + count);
  }
  facesOfEdge.items.resize(edgesOfFace.items.size());
  std::vector<std::size_t> next(facesOfEdge.starts.begin(), facesOfEdge.starts.end() - 1);
  for (std::size_t face = 0; face < faceCount; ++face) {
    for (const int edge : edgesOfFace.list(face)) {
      facesOfEdge.items[next[static_cast<std::size_t>(edge)]++] = static_cast<int>(face);
    }
  }
  return result;
}

}  // namespace host::occt
