#include "hole_partition.h"

#include <stdexcept>

namespace vantor {

namespace {

constexpr double MM_PER_CM = 10.0;

double nominal_diameter_mm(const HoleRecord& hole) {
  if (!hole.thread_data) {
    throw std::runtime_error("a tapped hole record has no thread data");
  }
  return (*hole.thread_data)[THREAD_NOMINAL];
}

// The segments of a tapped counterbore above its thread, as a plain hole: they are no part of
// the thread and are drilled and bored like any untapped counterbore. Only the deepest segment
// of a hole is through, so these are all blind.
HoleRecord upper_segments(const HoleRecord& tapped) {
  const std::size_t upper_count = tapped.all_faces.size() - 1;
  if (tapped.is_through_segments.size() < upper_count ||
      tapped.actual_diameters_cm.size() < upper_count ||
      tapped.report_diameters.size() < upper_count) {
    throw std::runtime_error("a tapped counterbore record has fewer segments than faces");
  }
  HoleRecord upper;
  upper.all_faces.assign(tapped.all_faces.begin(), tapped.all_faces.begin() + upper_count);
  upper.is_through_segments.assign(tapped.is_through_segments.begin(),
                                   tapped.is_through_segments.begin() + upper_count);
  upper.actual_diameters_cm.assign(tapped.actual_diameters_cm.begin(),
                                   tapped.actual_diameters_cm.begin() + upper_count);
  upper.report_diameters.assign(tapped.report_diameters.begin(),
                                tapped.report_diameters.begin() + upper_count);
  upper.tap_face = upper.all_faces.back();
  upper.report_type_str = upper_count > 1 ? "Counterbore" : "Simple Hole";
  return upper;
}

// A plain hole (or the plain part of a tapped counterbore) is drilled when drilling is on, and
// bore-milled as well when it belongs to a counterbore wider than the roughing end mill.
void place_plain_hole(const HoleRecord& hole, bool in_counterbore, const PartitionOptions& options,
                      HolePartition& groups) {
  if (options.do_normal_drilling) {
    groups.normal_holes_list.push_back(hole);
  }
  // A counterbore no wider than the roughing end mill is left to the drills.
  if (options.do_bore_milling && in_counterbore) {
    if (hole.report_diameters.empty()) {
      throw std::runtime_error("a counterbore record has no diameters");
    }
    const double counterbore_dia_mm = hole.report_diameters.front() * MM_PER_CM;
    if (counterbore_dia_mm > options.roughing_dia_mm + PARTITION_EPSILON_MM) {
      groups.counterbore_holes_for_boring.push_back(hole);
    }
  }
}

}  // namespace

HolePartition partition_holes(const std::vector<HoleRecord>& analysis_results_list,
                              const PartitionOptions& options) {
  const double epsilon = PARTITION_EPSILON_MM;
  HolePartition groups;
  for (const HoleRecord& hole : analysis_results_list) {
    const bool is_counterbore = hole.all_faces.size() > 1;
    if (!hole.is_tapped) {
      place_plain_hole(hole, is_counterbore, options, groups);
      continue;
    }
    const double nom_dia_mm = nominal_diameter_mm(hole);
    if (options.do_thread_cut && nom_dia_mm >= options.min_cutoff_dia_mm - epsilon &&
        nom_dia_mm <= options.max_cutoff_dia_mm + epsilon) {
      groups.tapped_holes_for_cutting.push_back(hole);
    } else if (options.do_tapping) {
      groups.tapped_holes_for_tapping.push_back(hole);
    }
    if (is_counterbore) {
      place_plain_hole(upper_segments(hole), true, options, groups);
    }
  }
  return groups;
}

}  // namespace vantor
