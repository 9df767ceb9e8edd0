#include "part_opening.h"

#include <iostream>
#include <stdexcept>

#include "host/occt/step_import.h"
#include "host/sim/wcs_axes.h"

namespace vantor::cli {

namespace {

constexpr double CM_PER_MM = 0.1;

std::optional<host::core::Point3D> point_in_cm(const std::optional<Triple>& mm) {
  if (!mm) {
    return std::nullopt;
  }
  return host::core::Point3D((*mm)[0] * CM_PER_MM, (*mm)[1] * CM_PER_MM, (*mm)[2] * CM_PER_MM);
}

std::optional<host::core::Vector3D> direction(const std::optional<Triple>& axis) {
  if (!axis) {
    return std::nullopt;
  }
  return host::core::Vector3D((*axis)[0], (*axis)[1], (*axis)[2]);
}

}  // namespace

bool open_part(HostSession& session, const std::filesystem::path& part,
               const PartPlacement& placement) {
  try {
    session.host().openStep(part, point_in_cm(placement.origin_mm), direction(placement.z_axis),
                            direction(placement.x_axis));
    return true;
  } catch (const host::occt::StepImportError& error) {
    std::cerr << "vantor: " << error.what() << '\n';
  } catch (const std::invalid_argument& error) {
    std::cerr << "vantor: the work coordinate system of " << part
              << " is not valid: " << error.what() << '\n';
  }
  return false;
}

void place_as_opened(host::sim::SimSetup& setup, const PartPlacement& placement) {
  // The same steps as the host's opening of a STEP file, so that the WCS comes out the same.
  const host::sim::WcsAxes axes =
      host::sim::completeWcsAxes(direction(placement.z_axis), direction(placement.x_axis));
  setup.setWorkCoordinateSystem(point_in_cm(placement.origin_mm).value_or(host::core::Point3D()),
                                axes.xAxis, axes.zAxis);
}

}  // namespace vantor::cli
