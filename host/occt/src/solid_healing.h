#pragma once

#include <ShapeFix_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace host::occt {

// What a file says about the precision of one of its shapes: the reader's working precision
// (from the file's uncertainty) and the largest tolerance healing may give an edge or vertex.
struct HealingTolerances {
  double precision = 1e-7;
  double maxTolerance = 1.0;
};

// Heals one shape read from a file as OpenCASCADE's STEP reader does by default
// (ShapeFix_Shape at the file's precision, no same-parameter fix, no open solids) except for
// three checks that grow with the square of a face's wires: whether edges that are not
// neighbours in a wire cross each other and whether the wires of a face cross each other
// (files from CAD systems do not carry such wires; without these two a plate with 5,000 holes
// read in seconds instead of minutes), and the orientation of the wires, which is checked in
// linear time instead (wire_orientation.h). A shape that healing cannot handle is returned as
// it is, as OpenCASCADE does. Safe to call from several threads on different shapes.
TopoDS_Shape healShape(const TopoDS_Shape& shape, const HealingTolerances& tolerances);

// Leaves out of `fix` the checks healShape leaves out: the crossings of a face's edges and wires,
// and the orientation of its wires (for orientWires to do afterwards).
void leaveOutQuadraticChecks(ShapeFix_Face& fix);

}  // namespace host::occt
