#pragma once

#include <optional>
#include <vector>

#include "host/api/cam/cam.h"
#include "host/api/core/matrix3d.h"
#include "host/api/core/user_interface.h"
#include "host/api/core/values.h"
#include "host/api/core/vector3d.h"
#include "vantor/holes/hole_record.h"

namespace vantor {

// Finds the machinable holes of a setup's models: cylindrical faces bounding a hole whose axis
// is parallel to `setup_z_axis`, grouped by their centre in the work coordinate system, each
// group opening onto a face that looks up, segments ordered top down until the hole widens.
// `models` holds bodies and occurrences (anything else is skipped); `setup` is not read.
// Returns the records in the order the holes were first met, or nothing when no hole qualifies.
// Any failure shows "Hole Analysis Failed:" and its failure text through `ui` and returns
// nothing.
std::optional<std::vector<HoleRecord>> _helper_analyze_all_holes(
    const host::core::Ptr<host::cam::Setup>& setup, const host::core::ObjectCollection& models,
    const host::core::Vector3D& setup_z_axis, const host::core::Matrix3D& modelToWcsTransform,
    const host::core::Ptr<host::core::UserInterface>& ui);

// The same analysis without its catch-all: every record found (possibly none), or the failure
// propagated to the caller. Shows nothing.
std::vector<HoleRecord> analyze_holes(const host::core::ObjectCollection& models,
                                      const host::core::Vector3D& setup_z_axis,
                                      const host::core::Matrix3D& modelToWcsTransform);

}  // namespace vantor
