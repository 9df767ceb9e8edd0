#pragma once

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Whether a solid as read needs no healing: OpenCASCADE's read-only analysis finds nothing that
// healing (healShape) would mend. Every wire of every face is in order, connected and closed
// within `precision` in space and on its face, without small edges or missing degenerated
// edges; every edge has its curves, is flagged same-parameter and lies within its vertices'
// tolerances; every edge of the shell bounds exactly two faces, once each way (closed and
// consistently oriented); the wires of each face run the right way round; and the solid is not
// inside out. A shape that is not one solid, or on which a check fails or throws, needs healing.
// Reads the shape only; linear in its faces and edges.
bool isSoundSolid(const TopoDS_Shape& shape, double precision);

}  // namespace host::occt
