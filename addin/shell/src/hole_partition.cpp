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

}  // namespace

HolePartition partition_holes(const std::vector<HoleRecord>& analysis_results_list,
                              const PartitionOptions& options) {
  const double epsilon = PARTITION_EPSILON_MM;
  HolePartition groups;
  for (const HoleRecord& hole : analysis_results_list) {
    if (hole.is_tapped) {
      const double nom_dia_mm = nominal_diameter_mm(hole);
      if (options.do_thread_cut && nom_dia_mm >= options.min_cutoff_dia_mm - epsilon &&
          nom_dia_mm <= options.max_cutoff_dia_mm + epsilon) {
        groups.tapped_holes_for_cutting.push_back(hole);
      } else if (options.do_tapping) {
        groups.tapped_holes_for_tapping.push_back(hole);
      }
      continue;
    }
    if (options.do_normal_drilling) {
      groups.normal_holes_list.push_back(hole);
    }
    // A counterbore no wider than the roughing end mill is left to the drills.
    if (options.do_bore_milling && hole.all_faces.size() > 1) {
      if (hole.report_diameters.empty()) {
        throw std::runtime_error("a counterbore record has no diameters");
      }
      const double counterbore_dia_mm = hole.report_diameters.front() * MM_PER_CM;
      if (counterbore_dia_mm > options.roughing_dia_mm + epsilon) {
        groups.counterbore_holes_for_boring.push_back(hole);
      }
    }
  }
  return groups;
}

}  // namespace vantor
