#pragma once

#include <exception>
#include <optional>
#include <vector>

#include <Bnd_Box2d.hxx>
#include <Geom2d_Curve.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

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

// An edge's curve in the face's parameters, over the edge's range.
struct EdgeCurveOnFace {
  Handle(Geom2d_Curve) curve;
  double first = 0.0;
  double last = 0.0;
  bool reversed = false;  // the edge runs against its curve
};

// One wire of a face as the check reads it.
struct WireOnFace {
  TopoDS_Wire wire;
  // Worked out once per wire: on a plane without stored curves every look-up projects the edge
  // again, which made these look-ups most of the check of a drilled plate's faces.
  std::vector<EdgeCurveOnFace> curves;
  Bnd_Box2d box;
  bool holeSense = false;  // clockwise: the point at infinity lies inside the wire's region
};

// One of the face's wires as the check reads it, worked out on its own, ahead of the check of
// the face (so that the wires of a face with many can be worked out on several threads): the
// result of wireOnFace, or the failure it threw.
struct WireAhead {
  std::optional<WireOnFace> wire;
  std::exception_ptr failure;
};

// `wire` of `forward` (a face, forward) with its edges' curves on the face, their box and its
// sense; nothing when it is not a forward or reversed closed loop of edges with curves on the
// face. `curves`: the edges' curves on the face in the wire's order, when the caller has them
// (they are looked up otherwise).
std::optional<WireOnFace> wireOnFace(const TopoDS_Face& forward, const TopoDS_Wire& wire,
                                     std::optional<std::vector<EdgeCurveOnFace>> curves);

// wiresRunTheRightWay(face), with `ahead[i]` worked out for the face's i-th wire: the same
// verdict, or the same failure thrown.
bool wiresRunTheRightWay(const TopoDS_Face& face, const std::vector<WireAhead>& ahead);

TopoDS_Shape orientWires(const TopoDS_Shape& shape, const Handle(ShapeBuild_ReShape) & context,
                         double precision);

}  // namespace host::occt
