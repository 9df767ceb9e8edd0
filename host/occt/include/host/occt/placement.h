#pragma once

#include <gp_Trsf.hxx>

#include "host/api/core/matrix3d.h"

namespace host::occt {

// The rigid motion of a matrix (rotation and translation, optionally uniformly scaled) as
// OpenCASCADE's transformation; throws core::HostError (at `where`) for any other matrix.
gp_Trsf toTrsf(const core::Matrix3D& matrix, const char* where);

}  // namespace host::occt
