// Built when the geometry library is not part of the build: opening STEP files needs it.
#include <stdexcept>

#include "host/sim/sim_host.h"

namespace host::sim {

core::Ptr<SimDocument> SimHost::openStep(const std::filesystem::path& file,
                                         std::optional<core::Point3D>,
                                         std::optional<core::Vector3D>,
                                         std::optional<core::Vector3D>) {
  throw std::runtime_error("Cannot open " + file.string() +
                           ": this build of the host has no STEP import.");
}

}  // namespace host::sim
