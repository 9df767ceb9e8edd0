// The host's side of the plug-in's `found_holes` entry: it hands the add-in a callback and
// copies each hole while the add-in's faces are valid.
#include <exception>
#include <string>

#include "addin_callback.h"
#include "host/cam/toolpath_generation.h"
#include "host/sim/sim_host.h"
#include "host_state.h"
#include "setup_in_front.h"

namespace host::sim {

namespace {

struct Collector {
  HostState& state;
  core::Matrix3D modelToWcs;
  std::vector<FoundHole> holes;
  std::string failure;
};

// Model to WCS of the active setup of the document in front; identity when there is none (the
// add-in then finds no setup either).
core::Matrix3D activeModelToWcs(const HostState& state) {
  core::Matrix3D modelToWcs;
  if (const auto setup = setupInFront(state)) {
    modelToWcs = setup->workCoordinateSystem();
    modelToWcs.invert();
  }
  return modelToWcs;
}

// Called by the add-in for each hole; nothing may escape back into it.
void collect(void* host_data, const addin::FoundHoleData* data) {
  auto& collector = *static_cast<Collector*>(host_data);
  if (!collector.failure.empty() || data == nullptr) {
    return;
  }
  try {
    const OwnHostCalls own(collector.state);
    FoundHole hole;
    hole.type = data->type != nullptr ? data->type : "";
    hole.diametersCm.assign(data->diameters_cm, data->diameters_cm + data->diameter_count);
    hole.tapped = data->tapped;
    hole.threadDesignation = data->thread_designation != nullptr ? data->thread_designation : "";
    for (std::size_t i = 0; i < data->face_count; ++i) {
      if (data->faces[i] != nullptr) {
        hole.faces.push_back(cam::faceDataOf("", *data->faces[i], collector.modelToWcs));
      }
    }
    collector.holes.push_back(std::move(hole));
  } catch (const std::exception& error) {
    collector.failure = error.what();
  } catch (...) {
    collector.failure = "an exception that is no std::exception";
  }
}

std::string statusText(int status) {
  switch (status) {
    case addin::FOUND_HOLES_NO_SETUP:
      return "it found no active CAM setup with models in the document in front";
    case addin::FOUND_HOLES_ANALYSIS_FAILED:
      return "its hole recognition failed";
    case addin::FOUND_HOLES_FAILED:
      return "it failed";
    default:
      return "it answered with the unknown status " + std::to_string(status);
  }
}

}  // namespace

std::vector<FoundHole> SimHost::foundHoles() {
  if (!state_->addIn.isOpen()) {
    throw FoundHolesError("No add-in is loaded to ask for the holes it finds.");
  }
  const addin::FoundHolesEntry entry = state_->addIn.foundHoles();
  const std::string file = state_->addIn.file().string();
  if (entry == nullptr) {
    throw FoundHolesError("The add-in " + file + " has no entry '" + addin::FOUND_HOLES_ENTRY +
                          "': it cannot tell the host which holes it finds.");
  }
  Collector collector{*state_, activeModelToWcs(*state_), {}, {}};
  int status = addin::FOUND_HOLES_FAILED;
  callAddIn(*state_, addin::FOUND_HOLES_ENTRY, [&] { status = entry(collect, &collector); });
  if (!collector.failure.empty()) {
    throw FoundHolesError("The host could not read a hole the add-in " + file +
                          " found: " + collector.failure);
  }
  if (status != addin::FOUND_HOLES_OK) {
    throw FoundHolesError("The add-in " + file +
                          " cannot tell which holes it finds: " + statusText(status) + ".");
  }
  return std::move(collector.holes);
}

}  // namespace host::sim
