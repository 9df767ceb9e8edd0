// Leaving holes out of a toolpath: the other holes stay as they were, in their order. Holding a
// drill's tip higher at one hole: only that hole's cycle point rises, and never so far that the
// hole would not be drilled.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/cam/verify/hole_removal.h"
#include "host/cam/verify/tip_lift.h"
#include "verify_fixture.h"

namespace verify_test {
namespace {

// Two helical bores, one after the other, as the generator writes them.
toolpath::Toolpath twoBores() {
  toolpath::Toolpath first = helicalBore({10, 10}, 1.0, 10, 5, 5);
  const toolpath::Toolpath second = helicalBore({30, 10}, 1.0, 10, 5, 5);
  first.moves.insert(first.moves.end(), second.moves.begin() + 1, second.moves.end());
  first.moves[first.moves.size() - second.moves.size() + 1].kind = toolpath::MoveKind::Rapid;
  first.holes.push_back(second.holes.front());
  return first;
}

TEST(HoleRemoval, ACycleKeepsItsOtherPoints) {
  const auto path = drilling("Drill", {{10, 10, -1}, {20, 10, -2}, {30, 10, -3}}, 15, 20);
  const auto kept = verify::withoutHoles(path, {1});
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->cycle->points.size(), 2u);
  EXPECT_DOUBLE_EQ(kept->cycle->points[0].z, -1);
  EXPECT_DOUBLE_EQ(kept->cycle->points[1].z, -3);
  EXPECT_EQ(kept->holes.size(), 2u);
  EXPECT_FALSE(verify::withoutHoles(path, {0, 1, 2}));
}

TEST(HoleRemoval, MillingMovesOfTheFirstHoleGoAndTheNextStartsAtTheClearanceHeight) {
  const toolpath::Toolpath path = twoBores();
  const std::vector<int> holes = verify::holeOfEachMove(path);
  ASSERT_EQ(holes.front(), 0);
  ASSERT_EQ(holes.back(), 1);

  const auto second = verify::withoutHoles(path, {0});
  ASSERT_TRUE(second);
  ASSERT_EQ(second->holes.size(), 1u);
  EXPECT_DOUBLE_EQ(second->holes.front().at.x, 30);
  EXPECT_EQ(second->moves.front().kind, toolpath::MoveKind::Rapid);
  EXPECT_DOUBLE_EQ(second->moves.front().to.z, path.clearanceZ);
  for (const auto& move : second->moves) {
    EXPECT_GT(move.to.x, 25.0);
  }

  const auto first = verify::withoutHoles(path, {1});
  ASSERT_TRUE(first);
  for (const auto& move : first->moves) {
    EXPECT_LT(move.to.x, 15.0);
  }
  EXPECT_EQ(first->moves.size(), path.moves.size() - (second->moves.size() - 1));
}

TEST(TipLift, OnlyThatHolesTipRisesAndNeverUpToTheHolesTop) {
  const auto path = drilling("Drill", {{10, 10, -5}, {20, 10, -5}}, 15, 20);  // tops at z = 0
  const auto lifted = verify::withTipLifted(path, 1, 1.2);
  ASSERT_TRUE(lifted);
  EXPECT_DOUBLE_EQ(lifted->cycle->points[0].z, -5.0);
  EXPECT_DOUBLE_EQ(lifted->cycle->points[1].z, -5.0 + 1.2 + verify::kTipMarginAboveFace);
  EXPECT_EQ(lifted->holes.size(), 2u);

  EXPECT_FALSE(verify::withTipLifted(path, 1, 4.5));        // the tip would stop at the hole's top
  EXPECT_FALSE(verify::withTipLifted(path, 2, 1.0));        // no such hole
  EXPECT_FALSE(verify::withTipLifted(twoBores(), 0, 1.0));  // milled, no tip to hold
}

}  // namespace
}  // namespace verify_test
