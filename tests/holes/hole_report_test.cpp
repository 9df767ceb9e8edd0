#include "vantor/holes/hole_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The report reads only the type text and the two diameter lists.
HoleRecord hole(std::string type, std::vector<double> diameters_cm) {
  HoleRecord record;
  record.report_type_str = std::move(type);
  record.actual_diameters_cm = diameters_cm;
  record.report_diameters = std::move(diameters_cm);
  return record;
}

TEST(HoleReport, CountsHolesByDescriptionAndListsEachDiameterOnce) {
  const HoleRecord counterbore = hole("Counterbore", {1.0, 0.66});
  const std::vector<HoleRecord> records = {
      counterbore, hole("Simple Hole (Thread Match: M6x1.0)", {0.5035}), counterbore, counterbore};

  EXPECT_EQ(_helper_get_hole_report_string(records, "Setup1"),
            "Hole Searcher Results (Setup: Setup1)\n"
            "Total Holes Found: 4\n"
            "\n"
            "Summary by Type and Size\n"
            "  - Counterbore: \u00f810.000 / \u00f86.600 mm : 3 hole(s)\n"
            "  - Simple Hole (Thread Match: M6x1.0): \u00f85.035 mm : 1 hole(s)\n"
            "\n"
            "\n"
            "All Unique Diameters Found (in mm)\n"
            "5.035, 6.600, 10.000");
}

TEST(HoleReport, EmptyListSaysNoneFoundUnderBothHeadings) {
  EXPECT_EQ(_helper_get_hole_report_string({}, "Rear face"),
            "Hole Searcher Results (Setup: Rear face)\n"
            "Total Holes Found: 0\n"
            "\n"
            "Summary by Type and Size\n"
            "(None found)\n"
            "\n"
            "\n"
            "All Unique Diameters Found (in mm)\n"
            "(None found)\n");
}

TEST(HoleReport, SortsDescriptionsAsTextAndKeepsNearDiametersApart) {
  // 0.6600001 cm and 0.66 cm differ beyond the third decimal in mm: both listed, looking alike.
  // A thread suffix makes its own line; "10" sorts before "6.6" because '1' < '6'.
  const std::vector<HoleRecord> records = {
      hole("Simple Hole", {0.66}), hole("Simple Hole (Thread Match: M8x1.25)", {0.683}),
      hole("Simple Hole", {1.0}), hole("Simple Hole", {0.6600001}), hole("Simple Hole", {0.66})};

  const std::string report = _helper_get_hole_report_string(records, "S");
  EXPECT_NE(report.find("Summary by Type and Size\n"
                        "  - Simple Hole (Thread Match: M8x1.25): \u00f86.830 mm : 1 hole(s)\n"
                        "  - Simple Hole: \u00f810.000 mm : 1 hole(s)\n"
                        "  - Simple Hole: \u00f86.600 mm : 3 hole(s)\n\n\n"),
            std::string::npos)
      << report;
  EXPECT_TRUE(report.ends_with("(in mm)\n6.600, 6.600, 6.830, 10.000")) << report;
}

TEST(HoleReport, OrdersNonAsciiDescriptionsByCodePoint) {
  // 'Z' (U+005A) < 'a' (U+0061) < 'é' (U+00E9) < 'ø' (U+00F8): plain char comparison would put
  // the UTF-8 lead bytes (0xC3) before ASCII on a signed-char platform.
  const std::vector<HoleRecord> records = {hole("\u00e9", {0.5}), hole("a", {0.5}),
                                           hole("Z", {0.5})};
  const std::string report = _helper_get_hole_report_string(records, "S");
  const auto z = report.find("  - Z:");
  const auto a = report.find("  - a:");
  const auto e = report.find("  - \u00e9:");
  ASSERT_NE(e, std::string::npos) << report;
  EXPECT_LT(z, a);
  EXPECT_LT(a, e);
}

TEST(HoleReport, FailureGivesTheHeadingAndFailureTextInsteadOfTheReport) {
  const std::vector<HoleRecord> records = {hole("Simple Hole", {0.5}),
                                           hole("Simple Hole", {std::nan("")})};
  EXPECT_EQ(_helper_get_hole_report_string(records, "Setup1"),
            "Report Generation Failed:\n"
            "A hole diameter is not a finite number\n"
            "Where: _helper_get_hole_report_string");
}

}  // namespace
}  // namespace vantor
