/*
 * Runs the hole analysis as a pipeline. Model bodies are gathered, their qualifying cylindrical
 * faces are grouped by work-coordinate centre, and each group becomes one record or is dropped.
 * analyze_holes lets any failure through; _helper_analyze_all_holes wraps it, shows a failure
 * through the user interface and turns an empty result into nothing.
 */
#include "vantor/holes/hole_analysis.h"

#include <exception>

#include "cylinder_segments.h"
#include "hole_records.h"
#include "model_bodies.h"
#include "vantor/failure_text.h"

namespace vantor {

std::vector<HoleRecord> analyze_holes(const host::core::ObjectCollection& models,
                                      const host::core::Vector3D& setup_z_axis,
                                      const host::core::Matrix3D& modelToWcsTransform) {
  const auto bodies = holes_detail::collect_model_bodies(models);
  holes_detail::SegmentGroups groups =
      holes_detail::collect_cylinder_segments(bodies, setup_z_axis, modelToWcsTransform);

  std::vector<HoleRecord> records;
  records.reserve(groups.count());
  for (std::size_t group = 0; group < groups.count(); ++group) {
    // A group whose top face does not open upwards gives no record, so there can be fewer records
    // than groups, and the reservation is only an upper bound.
    if (auto record = holes_detail::build_hole_record(groups.group(group), setup_z_axis)) {
      records.push_back(std::move(*record));
    }
  }
  return records;
}

std::optional<std::vector<HoleRecord>> _helper_analyze_all_holes(
    const host::core::Ptr<host::cam::Setup>& /*setup*/, const host::core::ObjectCollection& models,
    const host::core::Vector3D& setup_z_axis, const host::core::Matrix3D& modelToWcsTransform,
    const host::core::Ptr<host::core::UserInterface>& ui) {
  try {
    std::vector<HoleRecord> records = analyze_holes(models, setup_z_axis, modelToWcsTransform);
    // No holes and a failure both end as nullopt; only a failure, and only with a user interface,
    // shows a message.
    if (records.empty()) {
      return std::nullopt;
    }
    return records;
  } catch (...) {
    // Records found before the failure are dropped: a partial list would look complete.
    if (ui) {
      ui->messageBox("Hole Analysis Failed:\n" +
                     failure_text(std::current_exception(), "_helper_analyze_all_holes"));
    }
    return std::nullopt;
  }
}

}  // namespace vantor
