#pragma once

#include <TopoDS_Face.hxx>

#include "body_arena.h"
#include "host/api/core/surfaces.h"

namespace host::occt {

// The host's description of the surface under a face (placement applied): a Plane, Cylinder,
// Cone, Sphere or Torus with its parameters, or a plain Surface naming the kind. Made in the
// body's arena.
core::Ptr<core::Surface> surfaceOf(const TopoDS_Face& face,
                                   const std::shared_ptr<BodyArena>& arena);

}  // namespace host::occt
