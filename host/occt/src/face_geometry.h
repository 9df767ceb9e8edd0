#pragma once

#include <TopoDS_Face.hxx>

#include "host/api/core/surfaces.h"

namespace host::occt {

// The host's description of the surface under a face (placement applied): a Plane, Cylinder,
// Cone, Sphere or Torus with its parameters, or a plain Surface naming the kind.
core::Ptr<core::Surface> surfaceOf(const TopoDS_Face& face);

}  // namespace host::occt
