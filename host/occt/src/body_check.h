#pragma once

#include <cstddef>
#include <vector>

#include <TopoDS_Shape.hxx>

namespace host::occt {

// What the read-only analysis (isSoundSolid) finds wrong with a solid as read.
struct SolidDefects {
  // Healing must take on the solid as a whole: it is not one solid, its shell is open or its
  // faces disagree on their orientation, it is inside out, a face has no surface or no wires, or
  // a check threw.
  bool wholeSolid = false;
  // The faces, by their position in the order TopExp_Explorer visits the solid's faces, with a
  // wire or edge that fails its checks or wires that run the wrong way round. When the solid as
  // a whole passes, healing these alone may do.
  std::vector<std::size_t> brokenFaces;

  bool sound() const { return !wholeSolid && brokenFaces.empty(); }
};

// Whether a solid as read needs no healing: OpenCASCADE's read-only analysis finds nothing that
// healing (healShape) would mend. Every wire of every face is in order, connected and closed
// within `precision` in space and on its face, without small edges or missing degenerated
// edges; every edge has its curves, is flagged same-parameter and lies within its vertices'
// tolerances; every edge of the shell bounds exactly two faces, once each way (closed and
// consistently oriented); the wires of each face run the right way round; and the solid is not
// inside out. A shape that is not one solid, or on which a check fails or throws, needs healing.
// Reads the shape only; linear in its faces and edges.
bool isSoundSolid(const TopoDS_Shape& shape, double precision);

// The same checks, each face's on its own: what isSoundSolid found wrong, and where. Whether the
// solid is inside out is only asked when all its faces pass (the classification needs them).
SolidDefects findDefects(const TopoDS_Shape& shape, double precision);

}  // namespace host::occt
