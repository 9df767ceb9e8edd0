#pragma once

#include <string>
#include <vector>

#include "vantor/holes/hole_record.h"

namespace vantor {

// The Hole Searcher's text (UTF-8): header with the setup name and hole count, holes counted
// by description in text order, then every distinct diameter in mm. Reads only
// `report_type_str`, `report_diameters` and `actual_diameters_cm`. Never throws: a failure
// gives "Report Generation Failed:" and its failure text instead of the report.
std::string _helper_get_hole_report_string(const std::vector<HoleRecord>& all_hole_objects,
                                           const std::string& setup_name);

}  // namespace vantor
