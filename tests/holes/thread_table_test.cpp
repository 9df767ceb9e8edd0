#include "vantor/holes/thread_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantor {
namespace {

TEST(ThreadTable, HoldsFortyRowsInTableOrderWithDisjointRisingBands) {
  ASSERT_EQ(THREAD_RANGES.size(), 40u);
  const ThreadEntry& first = *THREAD_RANGES.begin();
  EXPECT_EQ(first.designation, "M1x0.25");
  EXPECT_EQ(first.row, (ThreadRow{0.767, 0.771, 0.75, 1.0, 0.25}));

  const ThreadEntry* previous = nullptr;
  for (const ThreadEntry& entry : THREAD_RANGES) {
    SCOPED_TRACE(std::string(entry.designation));
    EXPECT_NEAR(entry.row[THREAD_BAND_UPPER] - entry.row[THREAD_BAND_LOWER], 0.004, 1e-9);
    if (previous != nullptr) {
      EXPECT_GT(entry.row[THREAD_BAND_LOWER], previous->row[THREAD_BAND_UPPER]);
      EXPECT_GT(entry.row[THREAD_NOMINAL], previous->row[THREAD_NOMINAL]);
    }
    previous = &entry;
  }
  EXPECT_EQ(previous->designation, "M100x6.0");
}

TEST(ThreadTable, LooksUpRowsByExactDesignationOnly) {
  EXPECT_EQ(THREAD_RANGES.at("M6x1.0"), (ThreadRow{5.033, 5.037, 5.0, 6.0, 1.0}));
  EXPECT_EQ(THREAD_RANGES.at("M24x3.0"), (ThreadRow{21.0, 21.004, 21.0, 24.0, 3.0}));
  EXPECT_EQ(THREAD_RANGES.find("M1.6x0.35"), (ThreadRow{1.269, 1.273, 1.25, 1.6, 0.35}));
  EXPECT_EQ(THREAD_RANGES.find("M6x1"), std::nullopt);
  EXPECT_EQ(THREAD_RANGES.find("M6"), std::nullopt);
  EXPECT_THROW(THREAD_RANGES.at("m6x1.0"), std::out_of_range);
}

TEST(ThreadTable, DesignationListIsSortedByNominalDiameter) {
  const std::vector<std::string> names = THREAD_RANGES.designations();
  ASSERT_EQ(names.size(), 40u);
  EXPECT_EQ(names.front(), "M1x0.25");
  EXPECT_EQ(names.back(), "M100x6.0");
  for (std::size_t i = 1; i < names.size(); ++i) {
    EXPECT_LT(THREAD_RANGES.at(names[i - 1])[THREAD_NOMINAL],
              THREAD_RANGES.at(names[i])[THREAD_NOMINAL]);
  }
}

struct MatchCase {
  double diameter_mm;
  const char* designation;  // null: no thread matches

  friend std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
    return out << c.diameter_mm << " mm";
  }
};

class ThreadMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(ThreadMatch, FindsTheBandWithinTolerance) {
  const ThreadEntry* match = match_thread(GetParam().diameter_mm);
  if (GetParam().designation == nullptr) {
    EXPECT_EQ(match, nullptr) << match->designation;
  } else {
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->designation, GetParam().designation);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ThreadMatch,
    testing::Values(MatchCase{10.222, "M12x1.75"}, MatchCase{10.226, "M12x1.75"},
                    MatchCase{10.221995, "M12x1.75"}, MatchCase{10.226005, "M12x1.75"},
                    MatchCase{10.2219, nullptr}, MatchCase{10.2261, nullptr},
                    MatchCase{21.0, "M24x3.0"}, MatchCase{24.0, "M27x3.0"},
                    MatchCase{5.035, "M6x1.0"}, MatchCase{5.0, nullptr}, MatchCase{8.5, nullptr},
                    MatchCase{6.8, nullptr}, MatchCase{0.766985, nullptr},
                    MatchCase{0.766995, "M1x0.25"}, MatchCase{93.907005, "M100x6.0"},
                    MatchCase{93.907015, nullptr}));

}  // namespace
}  // namespace vantor
