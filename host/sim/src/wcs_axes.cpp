#include "host/sim/wcs_axes.h"

#include <cmath>
#include <stdexcept>

namespace host::sim {

namespace {

core::Vector3D unit(core::Vector3D axis, const char* which) {
  if (!axis.normalize()) {
    throw std::invalid_argument(std::string("The WCS ") + which + " axis is a zero vector.");
  }
  return axis;
}

// `axis` minus its part along the unit vector `normal`.
core::Vector3D projectOntoPlane(const core::Vector3D& axis, const core::Vector3D& normal) {
  const double along = axis.dotProduct(normal);
  return {axis.x() - along * normal.x(), axis.y() - along * normal.y(),
          axis.z() - along * normal.z()};
}

}  // namespace

WcsAxes completeWcsAxes(std::optional<core::Vector3D> zAxis, std::optional<core::Vector3D> xAxis) {
  const core::Vector3D modelX(1.0, 0.0, 0.0);
  const core::Vector3D modelY(0.0, 1.0, 0.0);
  const core::Vector3D z = zAxis ? unit(*zAxis, "Z") : core::Vector3D(0.0, 0.0, 1.0);
  if (xAxis) {
    return {unit(*xAxis, "X"), z};
  }
  const bool closerToX = std::abs(z.dotProduct(modelX)) > std::abs(z.dotProduct(modelY));
  return {unit(projectOntoPlane(closerToX ? modelY : modelX, z), "X"), z};
}

}  // namespace host::sim
