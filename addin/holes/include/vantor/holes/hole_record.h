#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/api/fusion/brep.h"
#include "vantor/holes/thread_table.h"

namespace vantor {

// One kept segment of a hole and whether it is the deepest kept one.
struct HoleSegment {
  host::core::Ptr<host::fusion::BRepFace> face;
  bool is_through = false;
};

// One machinable hole as the analysis found it. Faces are the host's own objects. Diameters are
// centimetres rounded to 6 decimals; `thread_data` stays in millimetres.
struct HoleRecord {
  // Cylindrical faces of the kept segments, top segment first.
  std::vector<host::core::Ptr<host::fusion::BRepFace>> all_faces;
  // One entry per kept segment, same order; only the last is through.
  std::vector<HoleSegment> is_through_segments;
  // Diameter of each kept segment, same order, strictly decreasing.
  std::vector<double> actual_diameters_cm;
  bool is_tapped = false;
  std::optional<ThreadRow> thread_data;
  // Face of the smallest kept diameter (the deepest kept segment), tapped or not.
  host::core::Ptr<host::fusion::BRepFace> tap_face;
  // "M8x1.25", or empty when not tapped.
  std::string thread_designation;
  // "Simple Hole" or "Counterbore", plus " (Thread Match: <designation>)" when tapped.
  std::string report_type_str;
  // The same values as actual_diameters_cm, largest first.
  std::vector<double> report_diameters;
};

}  // namespace vantor
