/*
 * Builds the plain-text hole report for a setup. Each record is described by its type and report
 * diameters, and identical descriptions are counted. Every actual diameter is collected,
 * deduplicated and listed in millimetres. The public entry point wraps build_report so that any
 * exception, including a non-finite diameter, becomes a "Report Generation Failed" text instead of
 * escaping.
 */
#include "vantor/holes/hole_report.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <stdexcept>

#include "vantor/failure_text.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

namespace {

constexpr double kMillimetresPerCentimetre = 10.0;
constexpr int kReportDecimals = 3;
constexpr const char* kNoneFound = "(None found)\n";

// Diameters are ordered and compared by value below; a NaN has no place in that order.
double checked_diameter(double diameter_cm) {
  if (!std::isfinite(diameter_cm)) {
    throw std::domain_error("A hole diameter is not a finite number");
  }
  return diameter_cm;
}

// Centimetres become millimetres before formatting, so 0.66 cm prints as 6.600 with three
// decimals.
std::string millimetre_text(double diameter_cm) {
  return fixed_text(checked_diameter(diameter_cm) * kMillimetresPerCentimetre, kReportDecimals);
}

// "<type>: ø10.000 / ø6.600 mm"
std::string describe(const HoleRecord& record) {
  std::string dia_str;
  for (const double diameter_cm : record.report_diameters) {
    if (!dia_str.empty()) {
      dia_str += " / ";
    }
    dia_str += "\u00f8" + millimetre_text(diameter_cm);
  }
  return record.report_type_str + ": " + dia_str + " mm";
}

std::string build_report(const std::vector<HoleRecord>& all_hole_objects,
                         const std::string& setup_name) {
  // std::string compares its chars as unsigned, so UTF-8 texts sort by code point.
  std::map<std::string, long long> summary;
  std::vector<double> all_diameters_cm;
  for (const HoleRecord& record : all_hole_objects) {
    // Records whose descriptions come out as identical text share one entry, so the count is per
    // type-and-size text, not per record.
    ++summary[describe(record)];
    for (const double diameter_cm : record.actual_diameters_cm) {
      all_diameters_cm.push_back(checked_diameter(diameter_cm));
    }
  }
  // Unique by exact centimetre value, before any formatting.
  std::sort(all_diameters_cm.begin(), all_diameters_cm.end());
  // Exact comparison means two values that differ only in their last bits both stay, and they may
  // print as the same millimetre text.
  all_diameters_cm.erase(std::unique(all_diameters_cm.begin(), all_diameters_cm.end()),
                         all_diameters_cm.end());

  // The setup name is inserted as given, and the total counts records, not distinct types.
  std::string text = "Hole Searcher Results (Setup: " + setup_name + ")\n";
  text += "Total Holes Found: " + std::to_string(all_hole_objects.size()) + "\n\n";

  text += "Summary by Type and Size\n";
  // With no records both sections say "(None found)", while the total line still reads 0.
  if (summary.empty()) {
    text += kNoneFound;
  }
  for (const auto& [description, count] : summary) {
    text += "  - " + description + " : " + std::to_string(count) + " hole(s)\n";
  }

  text += "\n\nAll Unique Diameters Found (in mm)\n";
  if (all_diameters_cm.empty()) {
    text += kNoneFound;
  }
  std::vector<double> sorted_mm_diameters;
  sorted_mm_diameters.reserve(all_diameters_cm.size());
  for (const double diameter_cm : all_diameters_cm) {
    sorted_mm_diameters.push_back(diameter_cm * kMillimetresPerCentimetre);
  }
  // Scaling by 10 keeps the order; sorting again states it rather than relying on it.
  std::sort(sorted_mm_diameters.begin(), sorted_mm_diameters.end());
  for (std::size_t i = 0; i < sorted_mm_diameters.size(); ++i) {
    if (i > 0) {
      text += ", ";
    }
    text += fixed_text(sorted_mm_diameters[i], kReportDecimals);
  }
  return text;
}

}  // namespace

std::string _helper_get_hole_report_string(const std::vector<HoleRecord>& all_hole_objects,
                                           const std::string& setup_name) {
  try {
    return build_report(all_hole_objects, setup_name);
  } catch (...) {
    return "Report Generation Failed:\n" +
           failure_text(std::current_exception(), "_helper_get_hole_report_string");
  }
}

}  // namespace vantor
