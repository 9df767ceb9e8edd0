/*
 * Turns one centre group of cylindrical segments into a HoleRecord. build_hole_record sorts the
 * group top down in place and rejects it unless its top face opens upwards. It then keeps segments
 * down to the first widening and drops repeated diameters. The smallest kept diameter, in
 * millimetres, is matched against the thread table and decides the tapped state, the description
 * and the tap face.
 */
#include "hole_records.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "hole_opening.h"
#include "host/api/core/surfaces.h"
#include "vantor/holes/decimal_rounding.h"
#include "vantor/holes/thread_table.h"

namespace vantor::holes_detail {

using host::core::Ptr;

namespace {

// Diameters are rounded to 6 decimal places of a centimetre before any comparison below.
constexpr int kDiameterDecimals = 6;
// Diameters (cm) closer than this are one diameter split over several faces.
constexpr double kDuplicateDiameterCm = 0.00001;
// Tolerance (cm) for finding the face of the smallest diameter.
constexpr double kTapFaceToleranceCm = 0.000001;
constexpr double kMillimetresPerCentimetre = 10.0;

struct KeptSegments {
  std::vector<Ptr<host::fusion::BRepFace>> faces;
  std::vector<double> diameters_cm;
};

double rounded_diameter_cm(const host::fusion::BRepFace& face) {
  const Ptr<host::core::Cylinder> cylinder = host::core::Cylinder::cast(face.geometry());
  if (!cylinder) {
    throw std::runtime_error("A hole segment has no cylinder geometry");
  }
  return round_decimals(cylinder->radius() * 2.0, kDiameterDecimals);
}

// Walks down from the top. A segment wider than the one above ends the hole (what lies below
// is another feature); a diameter already kept is the same bore split into several faces.
KeptSegments keep_segments_until_widening(std::span<const CylinderSegment> sorted_segments) {
  KeptSegments kept;
  kept.faces.reserve(sorted_segments.size());
  kept.diameters_cm.reserve(sorted_segments.size());
  double previous_diameter = std::numeric_limits<double>::infinity();
  for (const CylinderSegment& segment : sorted_segments) {
    const double current_diameter = rounded_diameter_cm(*segment.face);
    // This compares with the last kept diameter: tops of 1.2, 0.8 and 1.0 cm keep 1.2 and 0.8,
    // then stop at 1.0. An equal diameter is not a widening and falls to the duplicate test.
    if (current_diameter > previous_diameter) {
      break;
    }
    const bool duplicate =
        std::any_of(kept.diameters_cm.begin(), kept.diameters_cm.end(), [&](double kept_diameter) {
          // For example, 0.8 and 0.800005 differ by 0.000005, so the second face is skipped and
          // previous_diameter stays 0.8.
          return std::fabs(current_diameter - kept_diameter) < kDuplicateDiameterCm;
        });
    if (duplicate) {
      continue;
    }
    kept.faces.push_back(segment.face);
    kept.diameters_cm.push_back(current_diameter);
    previous_diameter = current_diameter;
  }
  return kept;
}

// Highest first; segments of equal height keep their order. A hole has a few segments, which
// an insertion sort orders without the buffer std::stable_sort allocates.
void sort_top_down(std::span<CylinderSegment> segments) {
  const auto higher = [](const CylinderSegment& upper, const CylinderSegment& lower) {
    return upper.z > lower.z;
  };
  constexpr std::size_t kFewSegments = 16;
  if (segments.size() > kFewSegments) {
    std::stable_sort(segments.begin(), segments.end(), higher);
    return;
  }
  for (std::size_t i = 1; i < segments.size(); ++i) {
    CylinderSegment moving = std::move(segments[i]);
    std::size_t j = i;
    // The strict comparison stops at an equal height, which keeps equal-height segments in their
    // original order.
    for (; j > 0 && higher(moving, segments[j - 1]); --j) {
      segments[j] = std::move(segments[j - 1]);
    }
    segments[j] = std::move(moving);
  }
}

}  // namespace

std::optional<HoleRecord> build_hole_record(std::span<CylinderSegment> segments,
                                            const host::core::Vector3D& setup_z_axis) {
  sort_top_down(segments);
  // Only the topmost face is tested, so a group whose top cannot be reached from +Z yields no
  // record at all.
  if (segments.empty() || !opens_upward(*segments.front().face, setup_z_axis)) {
    return std::nullopt;
  }

  KeptSegments kept = keep_segments_until_widening(segments);
  const std::size_t num_segments = kept.faces.size();
  // kept is never empty here, because the previous diameter starts at infinity and the first
  // sorted segment is always kept. Since diameters strictly decrease, the minimum is the last one.
  const double min_diameter_cm =
      *std::min_element(kept.diameters_cm.begin(), kept.diameters_cm.end());
  const double min_diameter_mm = min_diameter_cm * kMillimetresPerCentimetre;

  HoleRecord record;
  if (const ThreadEntry* thread = match_thread(min_diameter_mm)) {
    record.is_tapped = true;
    record.thread_data = thread->row;
    record.thread_designation = std::string(thread->designation);
  }

  // The count is taken after duplicates are dropped, so a bore split into two faces of one
  // diameter is still a Simple Hole.
  record.report_type_str = num_segments == 1 ? "Simple Hole" : "Counterbore";
  if (record.is_tapped) {
    record.report_type_str += " (Thread Match: " + record.thread_designation + ")";
  }

  for (std::size_t i = 0; i < num_segments; ++i) {
    // The minimum itself is in the list, so this loop always finds a face; with decreasing
    // diameters that face is the deepest kept one.
    if (std::fabs(kept.diameters_cm[i] - min_diameter_cm) < kTapFaceToleranceCm) {
      record.tap_face = kept.faces[i];
      break;
    }
  }

  record.is_through_segments.reserve(num_segments);
  for (std::size_t i = 0; i < num_segments; ++i) {
    record.is_through_segments.push_back(
        {kept.faces[i], num_segments == 1 || i == num_segments - 1});
  }

  // This copy must come before diameters_cm is moved out below; otherwise the sort would read a
  // moved-from vector.
  record.report_diameters = kept.diameters_cm;
  std::sort(record.report_diameters.begin(), record.report_diameters.end(), std::greater<>{});
  record.all_faces = std::move(kept.faces);
  record.actual_diameters_cm = std::move(kept.diameters_cm);
  return record;
}

}  // namespace vantor::holes_detail
