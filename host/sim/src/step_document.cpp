// Opening a STEP file as a CAM document, the way a person imports a part and creates its
// first setup.
#include "host/occt/step_import.h"
#include "host/sim/sim_host.h"
#include "host/sim/wcs_axes.h"
#include "host_state.h"

namespace host::sim {

core::Ptr<SimDocument> SimHost::openStep(const std::filesystem::path& file,
                                         std::optional<core::Point3D> origin,
                                         std::optional<core::Vector3D> zAxis,
                                         std::optional<core::Vector3D> xAxis) {
  // Check the axes before the (slow) import, so a mistyped axis fails fast.
  const WcsAxes axes = completeWcsAxes(zAxis, xAxis);
  occt::ImportedModel imported = occt::importStep(file);
  // A partial import says on the console what it left out, as the host's importer does.
  for (const std::string& skipped : imported.skipped) {
    state_->recorder.consoleLine("Import of " + file.filename().string() + ": " + skipped);
  }
  auto document = openDocument(file.stem().string(), imported.models);
  auto setup = document->addSetup("Setup1", std::move(imported.models));
  setup->setWorkCoordinateSystem(origin.value_or(core::Point3D()), axes.xAxis, axes.zAxis);
  return document;
}

}  // namespace host::sim
