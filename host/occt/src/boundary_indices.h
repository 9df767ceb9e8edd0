#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <TopTools_IndexedMapOfShape.hxx>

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

// Which edges bound which faces, by their indices in `faces` and `edges` (maps' indices less
// one). Each face's edges come in the order the face's exploration meets them, a seam edge
// (which bounds its face twice, once each way) once; each edge's faces come in face order.
// Edges missing from `edges` (degenerated ones) are left out.
struct BoundaryIndices {
  IndexLists edgesOfFace;
  IndexLists facesOfEdge;
};

BoundaryIndices boundaryIndices(const TopTools_IndexedMapOfShape& faces,
                                const TopTools_IndexedMapOfShape& edges);

}  // namespace host::occt
