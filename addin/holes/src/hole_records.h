#pragma once

#include <optional>
#include <span>

#include "cylinder_segments.h"
#include "host/api/core/vector3d.h"
#include "vantor/holes/hole_record.h"

namespace vantor::holes_detail {

// The record of one group of coaxial segments, or nothing when the hole does not open upwards.
// Sorts `segments` top down (stable for equal heights), keeps them until the hole widens,
// skips repeated diameters, and matches the smallest diameter against the thread table.
std::optional<HoleRecord> build_hole_record(std::span<CylinderSegment> segments,
                                            const host::core::Vector3D& setup_z_axis);

}  // namespace vantor::holes_detail
