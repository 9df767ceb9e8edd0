#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "host/cam/toolpath/generate.h"
#include "operation_fixture.h"

namespace toolpath_test {
namespace {

using host::cam::toolpath::generateToolpath;
using host::cam::toolpath::MachiningKind;
using host::cam::toolpath::Move;
using host::cam::toolpath::MoveKind;
using host::cam::toolpath::Point3;
using ::testing::HasSubstr;

bool isArc(const Move& move) {
  return move.kind == MoveKind::ArcCW || move.kind == MoveKind::ArcCCW;
}

// The arcs about `centre` (the helix, not the lead arcs) with their start points.
struct HelixArc {
  Point3 from;
  Move move;
};
std::vector<HelixArc> helixArcs(const std::vector<Move>& moves, double cx, double cy) {
  std::vector<HelixArc> arcs;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    if (isArc(moves[i]) && std::abs(moves[i].centre.x - cx) < 1e-9 &&
        std::abs(moves[i].centre.y - cy) < 1e-9) {
      arcs.push_back({moves[i - 1].to, moves[i]});
    }
  }
  return arcs;
}

double radiusOf(const Point3& p, double cx, double cy) {
  return std::hypot(p.x - cx, p.y - cy);
}

// M8x1.25 in a 6.8 mm tap-drill hole, 10 mm deep, with a 5 mm thread mill: the thread's major
// radius is 3.4 + 0.6 = 4.0, so the tool centre runs on radius 1.5, one pitch up per turn.
TEST(ThreadToolpath, HelixClimbsOnePitchPerTurnOnTheThreadRadius) {
  OperationData op = threadOperation(5.0, 1.25, 0.6, {face(30, 20, 10, 0, 6.8)});
  op.doMultiplePasses = false;
  const auto result = generateToolpath(op);
  ASSERT_TRUE(result.ok()) << result.error;
  const auto& moves = result.toolpath->moves;
  EXPECT_EQ(result.toolpath->kind, MachiningKind::ThreadMill);

  const auto arcs = helixArcs(moves, 30, 20);
  ASSERT_EQ(arcs.size(), 16u);  // 8 turns of two half circles cover 10 mm
  EXPECT_NEAR(arcs.front().from.z, 0.0, 1e-9);
  EXPECT_GE(arcs.back().move.to.z, 10.0 - 1e-9);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    EXPECT_EQ(arcs[i].move.kind, MoveKind::ArcCCW);  // right hand, climbing
    EXPECT_NEAR(radiusOf(arcs[i].from, 30, 20), 1.5, 1e-9);
    EXPECT_NEAR(radiusOf(arcs[i].move.to, 30, 20), 1.5, 1e-9);
    EXPECT_NEAR(arcs[i].move.to.z - arcs[i].from.z, 1.25 / 2.0, 1e-9);
  }
  // Lead-in and lead-out are half circles on half the radius, from and back to the axis.
  std::size_t firstArc = 0;
  while (!isArc(moves[firstArc]))
    ++firstArc;
  EXPECT_NEAR(moves[firstArc - 1].to.x, 30.0, 1e-9);
  EXPECT_NEAR(moves[firstArc].centre.x, 30.75, 1e-9);
  std::size_t lastArc = moves.size() - 1;
  while (!isArc(moves[lastArc]))
    --lastArc;
  EXPECT_NEAR(moves[lastArc].to.x, 30.0, 1e-9);
  EXPECT_NEAR(moves[lastArc].to.y, 20.0, 1e-9);
  EXPECT_NEAR(moves.back().to.z, result.toolpath->retractZ, 1e-9);
}

TEST(ThreadToolpath, MultiplePassesStepOutToTheFullDepthAndLeftHandTurnsClockwise) {
  OperationData op = threadOperation(5.0, 1.25, 0.6, {face(0, 0, 10, 0, 6.8)});
  op.threadingHand = "left";
  const auto result = generateToolpath(op);
  ASSERT_TRUE(result.ok()) << result.error;
  std::vector<double> radii;
  for (const auto& arc : helixArcs(result.toolpath->moves, 0, 0)) {
    EXPECT_EQ(arc.move.kind, MoveKind::ArcCW);
    const double r = radiusOf(arc.move.to, 0, 0);
    if (radii.empty() || std::abs(radii.back() - r) > 1e-9)
      radii.push_back(r);
  }
  // 0.6 mm of thread depth at 0.5 mm stepover: two passes of 0.3 mm.
  ASSERT_EQ(radii.size(), 2u);
  EXPECT_NEAR(radii[0], 1.2, 1e-9);
  EXPECT_NEAR(radii[1], 1.5, 1e-9);
}

TEST(ThreadToolpath, ThreadMillThatDoesNotFitTheHoleIsAnError) {
  const auto result = generateToolpath(threadOperation(7.0, 1.25, 0.6, {face(0, 0, 10, 0, 6.8)}));
  EXPECT_FALSE(result.ok());
  EXPECT_THAT(result.error, HasSubstr("larger than the hole"));
}

// A 16 mm counterbore 6 mm deep, roughed with an 8 mm end mill leaving 0.2 mm on the wall.
TEST(BoreToolpath, RampsAtThePlungeAngleCirclesTheBottomAndLeavesStock) {
  const auto rough = generateToolpath(boreOperation(8.0, true, {face(50, 40, 10, 4, 16.0)}));
  ASSERT_TRUE(rough.ok()) << rough.error;
  EXPECT_EQ(rough.toolpath->kind, MachiningKind::Bore);
  const auto arcs = helixArcs(rough.toolpath->moves, 50, 40);
  ASSERT_FALSE(arcs.empty());
  const double radius = 8.0 - 4.0 - 0.2;
  const double steepest = std::tan(4.0 * std::numbers::pi / 180.0);
  for (const auto& arc : arcs) {
    EXPECT_EQ(arc.move.kind, MoveKind::ArcCCW);
    EXPECT_NEAR(radiusOf(arc.move.to, 50, 40), radius, 1e-9);
    const double drop = arc.from.z - arc.move.to.z;
    EXPECT_GE(drop, -1e-9);
    EXPECT_LE(drop / (std::numbers::pi * radius), steepest + 1e-9);
  }
  EXPECT_NEAR(arcs.front().from.z, 10.0, 1e-9);
  // The last full turn stays at the bottom.
  ASSERT_GE(arcs.size(), 2u);
  EXPECT_NEAR(arcs[arcs.size() - 2].from.z, 4.0, 1e-9);
  EXPECT_NEAR(arcs.back().move.to.z, 4.0, 1e-9);

  const auto finish = generateToolpath(boreOperation(8.0, false, {face(50, 40, 10, 4, 16.0)}));
  ASSERT_TRUE(finish.ok());
  EXPECT_NEAR(radiusOf(helixArcs(finish.toolpath->moves, 50, 40).back().move.to, 50, 40), 4.0,
              1e-9);
}

TEST(BoreToolpath, EndMillAsWideAsTheHoleIsAnError) {
  const auto result = generateToolpath(boreOperation(16.0, false, {face(0, 0, 10, 4, 16.0)}));
  EXPECT_FALSE(result.ok());
  EXPECT_THAT(result.error, HasSubstr("larger than the hole"));
  const auto noRoom = generateToolpath(boreOperation(15.8, true, {face(0, 0, 10, 4, 16.0)}));
  EXPECT_FALSE(noRoom.ok());
  EXPECT_THAT(noRoom.error, HasSubstr("no room"));
}

// The tool centre's radii of the full circles at the bottom of a bore, one per pass.
std::vector<double> passRadii(const std::vector<Move>& moves, double cx, double cy, double bottom) {
  std::vector<double> radii;
  for (const auto& arc : helixArcs(moves, cx, cy)) {
    const double r = radiusOf(arc.move.to, cx, cy);
    if (std::abs(arc.from.z - bottom) < 1e-9 && std::abs(arc.move.to.z - bottom) < 1e-9 &&
        (radii.empty() || std::abs(radii.back() - r) > 1e-9)) {
      radii.push_back(r);
    }
  }
  return radii;
}

// A ø38.1 counterbore 12.7 mm deep roughed with a ø8 end mill leaving 0.2 mm, as CTC-05's:
// whatever earlier operations left in it, the bore must leave no core and never plunge.
TEST(BoreToolpath, ClearsTheWholeBoreWhateverWasDrilledBefore) {
  struct Case {
    const char* name;
    std::optional<std::vector<host::cam::toolpath::OpenedHole>> opened;
    std::size_t passes;
  };
  const Case cases[] = {
      {"nothing drilled", std::vector<host::cam::toolpath::OpenedHole>{}, 6},
      {"a ø6.6 pre-drill", std::vector<host::cam::toolpath::OpenedHole>{{{0, 0}, 3.3, -20.0}}, 5},
      {"a pre-drill that ends above the bore's bottom",
       std::vector<host::cam::toolpath::OpenedHole>{{{0, 0}, 15.0, 5.0}}, 6},
      {"a ø30 pre-drill: one helix",
       std::vector<host::cam::toolpath::OpenedHole>{{{0, 0}, 15.0, -20.0}}, 1},
      {"no word of earlier operations: one helix", std::nullopt, 1},
  };
  const double wall = 19.05 - 4.0 - 0.2;  // the tool centre on the last pass
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationData op = boreOperation(8.0, true, {face(0, 0, 12.7, 0, 38.1)});
    op.plungeAngle = 2.0;
    op.openedBefore = c.opened;
    const auto result = generateToolpath(op);
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& moves = result.toolpath->moves;
    const auto radii = passRadii(moves, 0, 0, 0.0);
    ASSERT_EQ(radii.size(), c.passes);
    EXPECT_NEAR(radii.back(), wall, 1e-9);
    const double open = c.opened && !c.opened->empty() && c.opened->front().bottom <= 0.0
                            ? c.opened->front().radius
                            : 0.0;
    if (c.passes > 1) {
      // No core: the first pass reaches the centre (or what is open), each next one overlaps
      // the last by at most the stepover (0.4 x 8 mm).
      EXPECT_LE(radii.front() - 4.0, open + 1e-9);
      EXPECT_GE(radii.front(), 0.25 * 4.0);
      for (std::size_t i = 1; i < radii.size(); ++i) {
        EXPECT_LE(radii[i] - radii[i - 1], 3.2 + 1e-9);
      }
    }
    // Below the top the tool only ever descends on helices within the plunge angle: no plunge.
    for (std::size_t i = 1; i < moves.size(); ++i) {
      const double drop = moves[i - 1].to.z - moves[i].to.z;
      if (drop <= 1e-9 || moves[i].kind == MoveKind::Rapid || moves[i].to.z >= 12.7 - 1e-9) {
        continue;
      }
      ASSERT_TRUE(isArc(moves[i])) << "move " << i << " drops " << drop;
      const double r = radiusOf(moves[i].to, moves[i].centre.x, moves[i].centre.y);
      EXPECT_LE(drop / (std::numbers::pi * r), std::tan(2.0 * std::numbers::pi / 180.0) + 1e-9);
    }
  }
}

TEST(BoreToolpath, EndMillWithNoRoomToRampIntoSolidIsAnError) {
  OperationData op = boreOperation(8.0, false, {face(0, 0, 10, 4, 8.4)});
  op.openedBefore = std::vector<host::cam::toolpath::OpenedHole>{};
  const auto result = generateToolpath(op);
  EXPECT_FALSE(result.ok());
  EXPECT_THAT(result.error, HasSubstr("no room to ramp"));
  op.openedBefore->push_back({{0, 0}, 3.0, 0.0});
  EXPECT_TRUE(generateToolpath(op).ok());
}

// The cutting feed is meant at the cutting edge. Inside a hole the edge runs on the path radius
// plus the tool radius, so on a small path radius the centre must go much slower: the demo's
// M10 thread mill (ø7.9 on a 0.35 mm path) and the ø10 finishing mill in a ø11 counterbore
// would otherwise cut at 12 and 11 times the feed.
TEST(MillingFeeds, EveryArcPutsTheCuttingFeedOnTheEdgeAndLeadArcsNoMore) {
  struct Case {
    const char* name;
    OperationData operation;
    double cx, cy;
  };
  OperationData m10 = threadOperation(7.9, 1.5, 0.7370, {face(0, 0, 10, 0, 8.5)});
  m10.doMultiplePasses = false;
  const Case cases[] = {
      {"M10 thread mill, one pass", m10, 0, 0},
      {"M8 thread mill, two passes", threadOperation(5.0, 1.25, 0.6, {face(5, 5, 10, 0, 6.8)}), 5,
       5},
      {"roughing bore", boreOperation(8.0, true, {face(50, 40, 10, 4, 16.0)}), 50, 40},
      {"finishing a ø11 counterbore with ø10",
       boreOperation(10.0, false, {face(0, 0, 10, 4, 11.0)}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = generateToolpath(c.operation);
    ASSERT_TRUE(result.ok()) << result.error;
    const double toolRadius = c.operation.tool->diameter / 2.0;
    const double feed = c.operation.feedCutting;
    const auto& moves = result.toolpath->moves;
    int helixArcsSeen = 0;
    for (std::size_t i = 1; i < moves.size(); ++i) {
      if (!isArc(moves[i])) {
        continue;
      }
      const double pathRadius = radiusOf(moves[i].to, moves[i].centre.x, moves[i].centre.y) +
                                radiusOf(moves[i - 1].to, moves[i].centre.x, moves[i].centre.y);
      const double edgeFeed = moves[i].feed * (pathRadius / 2.0 + toolRadius) / (pathRadius / 2.0);
      const bool helix =
          std::abs(moves[i].centre.x - c.cx) < 1e-9 && std::abs(moves[i].centre.y - c.cy) < 1e-9;
      if (helix) {
        ++helixArcsSeen;
        EXPECT_NEAR(edgeFeed, feed, 1e-6 * feed);
      } else {
        EXPECT_LE(edgeFeed, feed * (1.0 + 1e-9));
      }
    }
    EXPECT_GT(helixArcsSeen, 0);
  }
}

}  // namespace
}  // namespace toolpath_test
