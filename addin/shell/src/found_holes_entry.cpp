// The plug-in's third exported function, `found_holes`: the host asks which holes the Hole
// Searcher finds in the active setup, to draw them. The same context and analysis as the Hole
// Searcher's, but quiet: the command already told the person what was missing or failed.

#include <string>
#include <vector>

#include "host/api/core/application.h"
#include "host/api/found_holes_entry.h"
#include "vantor/holes/cam_context.h"
#include "vantor/holes/hole_analysis.h"

namespace {

using host::addin::FOUND_HOLES_ANALYSIS_FAILED;
using host::addin::FOUND_HOLES_FAILED;
using host::addin::FOUND_HOLES_NO_SETUP;
using host::addin::FOUND_HOLES_OK;

int hand_over_found_holes(host::addin::FoundHoleCallback callback, void* host_data) {
  const auto context = vantor::quiet_cam_context(host::core::Application::get());
  if (!context) {
    return FOUND_HOLES_NO_SETUP;
  }
  std::vector<vantor::HoleRecord> records;
  try {
    records = vantor::analyze_holes(context->setup->models(), context->setup_z_axis,
                                    context->modelToWcsTransform);
  } catch (...) {
    return FOUND_HOLES_ANALYSIS_FAILED;
  }
  for (const vantor::HoleRecord& record : records) {
    std::vector<const host::fusion::BRepFace*> faces;
    faces.reserve(record.all_faces.size());
    for (const auto& face : record.all_faces) {
      faces.push_back(face.get());
    }
    const host::addin::FoundHoleData hole{record.report_type_str.c_str(),
                                          record.report_diameters.data(),
                                          record.report_diameters.size(),
                                          record.is_tapped,
                                          record.thread_designation.c_str(),
                                          faces.data(),
                                          faces.size()};
    callback(host_data, &hole);
  }
  return FOUND_HOLES_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int found_holes(
    host::addin::FoundHoleCallback callback, void* host_data) {
  if (callback == nullptr) {
    return FOUND_HOLES_FAILED;
  }
  try {
    return hand_over_found_holes(callback, host_data);
  } catch (...) {
    return FOUND_HOLES_FAILED;
  }
}
