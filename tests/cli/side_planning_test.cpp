// Choosing the sides a part is machined from, and telling a whole hole from a part of a circle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

#include "part_geometry.h"
#include "setup_plan.h"

namespace vantor::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct PlanCase {
  const char* name;
  const char* what;
  std::size_t side_count;
  std::vector<std::vector<std::size_t>> reachable_from;
  std::vector<std::size_t> sides;
  std::vector<std::size_t> hole_counts;
};

class SetupPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SetupPlanTest, ChoosesTheFewestSidesThenTheBiggestSetups) {
  const PlanCase& c = GetParam();
  const SetupPlan plan = plan_setups(c.side_count, c.reachable_from);
  EXPECT_THAT(plan.sides, ElementsAreArray(c.sides)) << c.what;
  EXPECT_THAT(plan.hole_counts, ElementsAreArray(c.hole_counts)) << c.what;
  // Every hole is made from one of its own sides, and from a chosen one.
  ASSERT_EQ(plan.side_of_hole.size(), c.reachable_from.size());
  for (std::size_t hole = 0; hole < c.reachable_from.size(); ++hole) {
    const auto& own = c.reachable_from[hole];
    EXPECT_NE(std::find(own.begin(), own.end(), plan.side_of_hole[hole]), own.end()) << c.what;
    EXPECT_NE(std::find(plan.sides.begin(), plan.sides.end(), plan.side_of_hole[hole]),
              plan.sides.end())
        << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupPlanTest,
    ::testing::Values(PlanCase{"ThroughHolesJoinTheBlindOnes",
                               "through holes go with the side that has the blind ones",
                               2,
                               {{0, 1}, {0, 1}, {1}},
                               {1},
                               {3}},
                      // Side 0 reaches the most holes, yet sides 1 and 2 together reach them all:
                      // taking the biggest side first would need three setups.
                      PlanCase{"FewestSetupsFirst",
                               "fewest setups beat the biggest first side",
                               3,
                               {{0, 1}, {0, 1}, {0, 2}, {0, 2}, {1}, {2}},
                               {1, 2},
                               {3, 3}},
                      PlanCase{"SharedHoleJoinsTheBiggerSetup",
                               "a hole both chosen sides reach joins the bigger setup",
                               2,
                               {{0, 1}, {0}, {1}, {1}},
                               {1, 0},
                               {3, 1}},
                      PlanCase{"NoHoles", "no holes, no setups", 6, {}, {}, {}}),
    [](const ::testing::TestParamInfo<PlanCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(CoveredAngleTest, JoinsArcsAroundTheCircle) {
  constexpr double pi = std::numbers::pi;
  // Two half-cylinders of one hole, the second crossing the start of the circle.
  EXPECT_DOUBLE_EQ(covered_angle({{0.0, pi}, {pi, 2 * pi}}), 2 * pi);
  EXPECT_DOUBLE_EQ(covered_angle({{-pi / 2, pi / 2}, {pi / 2, 3 * pi / 2}}), 2 * pi);
  // A slot's end, a hole cut by the part's edge.
  EXPECT_DOUBLE_EQ(covered_angle({{pi / 2, 3 * pi / 2}}), pi);
  // Overlapping faces count once.
  EXPECT_DOUBLE_EQ(covered_angle({{0.0, 1.0}, {0.5, 2.0}, {0.25, 0.75}}), 2.0);
  EXPECT_DOUBLE_EQ(covered_angle({}), 0.0);
}

}  // namespace
}  // namespace vantor::cli
