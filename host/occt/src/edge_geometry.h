#pragma once

#include <TopoDS_Edge.hxx>

#include "body_arena.h"
#include "host/api/core/curves.h"
#include "host/api/core/point3d.h"

namespace host::occt {

// The host's description of the curve under an edge (placement applied): a Circle3D when the
// edge runs the whole circle, an Arc3D for part of one, a Line3D between the edge's ends, or a
// plain Curve3D naming the kind. Made in the body's arena.
core::Ptr<core::Curve3D> curveOf(const TopoDS_Edge& edge, const std::shared_ptr<BodyArena>& arena);

// The point at the edge's parametric middle.
core::Point3D middleOf(const TopoDS_Edge& edge);

}  // namespace host::occt
