#pragma once

#include <ShapeBuild_ReShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace host::occt {

// Gives every face of `shape` wires that bound it the right way round: the outer wire
// counter-clockwise in the surface's parameters, every hole clockwise. OpenCASCADE's own check
// (ShapeFix_Face::FixOrientation) classifies every wire of a face against every other, which
// grows with the square of the wires, and a plate's top face carries one wire per hole.
// Here a face on an open surface with several wires is checked in one pass: the wire whose
// parameter box holds all others is the outer one, one point of each other wire must lie
// inside it, and each wire's own sense decides whether it is reversed. Faces where that does
// not hold (nested or side-by-side wires, closed surfaces, a single wire) get OpenCASCADE's
// check. Replaced faces are recorded in `context`; returns the shape with them applied.
// Whether orientWires would leave the face as it is: its wires bound it the right way round.
// Reads the face only.
bool wiresRunTheRightWay(const TopoDS_Face& face);

TopoDS_Shape orientWires(const TopoDS_Shape& shape, const Handle(ShapeBuild_ReShape) & context,
                         double precision);

}  // namespace host::occt
