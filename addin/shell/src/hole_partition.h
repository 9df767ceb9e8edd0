#pragma once

#include <vector>

#include "vantor/holes/hole_record.h"

namespace vantor {

// Which groups of work the Hole Maker was asked for, with the thread-cut range and the roughing
// end mill's diameter (mm; 0.0 when their options are off).
struct PartitionOptions {
  bool do_normal_drilling = false;
  bool do_tapping = false;
  bool do_bore_milling = false;
  bool do_thread_cut = false;
  double min_cutoff_dia_mm = 0.0;
  double max_cutoff_dia_mm = 0.0;
  double roughing_dia_mm = 0.0;
};

// The analysed holes sorted into the groups the operation creators take, each in analysis
// order. A plain hole may be both drilled and bore-milled; a tapped hole is thread-milled
// (nominal diameter inside the range), else tapped, else left to the chamfer alone. The
// segments of a tapped counterbore above its thread go with the plain holes, as a record of
// their own.
struct HolePartition {
  std::vector<HoleRecord> normal_holes_list;
  std::vector<HoleRecord> tapped_holes_for_tapping;
  std::vector<HoleRecord> tapped_holes_for_cutting;
  std::vector<HoleRecord> counterbore_holes_for_boring;
};

// Tolerance (mm) of the partition's diameter comparisons.
inline constexpr double PARTITION_EPSILON_MM = 0.000001;

HolePartition partition_holes(const std::vector<HoleRecord>& analysis_results_list,
                              const PartitionOptions& options);

}  // namespace vantor
