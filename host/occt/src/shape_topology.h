#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace host::occt {

// Lists of 0-based indices, one list per owner, stored one after another.
struct IndexLists {
  std::vector<int> items;
  // List i is items[starts[i], starts[i + 1]).
  std::vector<std::size_t> starts{0};

  std::size_t count() const { return starts.size() - 1; }
  std::span<const int> list(std::size_t owner) const {
    return {items.data() + starts[owner], items.data() + starts[owner + 1]};
  }
};

// A shape's faces and edges as the host numbers them, found in one walk over the shape.
struct ShapeTopology {
  ShapeTopology();

  // Faces, and edges other than degenerated ones (the pole of a sphere, the apex of a cone:
  // no curve in space, so no edges to the host), in the order TopExp_Explorer first meets
  // them; index i is the map's index i + 1.
  TopTools_IndexedMapOfShape faces;
  TopTools_IndexedMapOfShape edges;
  // Each face's edges in the order the face's own exploration meets them, a seam edge (which
  // bounds its face twice, once each way) once.
  IndexLists edgesOfFace;
};

// Fills an empty `topology` with the shape's (in place: OpenCASCADE's maps cannot be moved).
void collectTopology(const TopoDS_Shape& shape, ShapeTopology& topology);

// The same pairs the other way round: each edge's faces, in face order.
IndexLists facesOfEdges(const IndexLists& edgesOfFace, std::size_t edgeCount);

}  // namespace host::occt
