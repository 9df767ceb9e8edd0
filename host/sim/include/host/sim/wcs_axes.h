#pragma once

#include <optional>

#include "host/api/core/vector3d.h"

namespace host::sim {

struct WcsAxes {
  core::Vector3D xAxis;
  core::Vector3D zAxis;
};

// Completes the axes of a WCS from what was given, in model coordinates. Nothing given: the
// model axes. Only Z: X is the model X axis projected onto the plane normal to Z, or the model
// Y axis projected when Z is closer to model X than to model Y (so the projection never
// vanishes). Only X: Z is the model Z axis. Both: taken as given. Axes come back unit length;
// std::invalid_argument for a zero axis.
WcsAxes completeWcsAxes(std::optional<core::Vector3D> zAxis, std::optional<core::Vector3D> xAxis);

}  // namespace host::sim
