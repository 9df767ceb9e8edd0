#pragma once

#include "host/api/core/vector3d.h"
#include "host/api/fusion/brep.h"

namespace vantor::holes_detail {

// True when a circular rim of the hole's top face borders a face that is not a cylinder and
// whose normal at the rim lies within 60 degrees of the setup's +Z: the hole opens upwards
// and a tool can reach it.
bool opens_upward(const host::fusion::BRepFace& top_face, const host::core::Vector3D& setup_z_axis);

}  // namespace vantor::holes_detail
