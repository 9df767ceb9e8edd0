#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "body_arena.h"
#include "host/api/core/curves.h"
#include "shape_topology.h"

namespace host::occt {

// How the host numbers a body whose cylindrical walls are stored in patches: files often split
// a hole's wall in two to four faces along lines parallel to its axis, and the same-domain merge
// that would join them can fail on the body. The host shows such a wall as one face, as the
// host's modeller keeps it: the patches of one cylinder (same axis, radius and side) that meet
// along a line running with the axis become one face, the lines between them vanish, and the
// arcs of a rim that together go once round become one circular edge.
struct JoinedWalls {
  // Per host face, the index (0-based, in ShapeTopology::faces) of its first patch; per host
  // edge, the index of its first piece.
  std::vector<int> faces;
  std::vector<int> edges;
  // Per face of the shape, the host face it is or belongs to.
  std::vector<int> hostFaceOf;
  // Per host edge: the whole circle of a rim joined from arcs, else null.
  std::vector<core::Ptr<core::Curve3D>> joinedCurves;
  // Each host face's host edges, in the order its patches list their pieces.
  IndexLists edgesOfFace;
};

// The joined numbering of `topology`, or nothing when no wall is split (the usual case, found in
// one pass over the cylindrical faces). Curves are made in `arena`.
std::optional<JoinedWalls> joinSplitWalls(const ShapeTopology& topology,
                                          const std::shared_ptr<BodyArena>& arena);

}  // namespace host::occt
