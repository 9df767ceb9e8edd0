#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>
#include <stop_token>
#include <vector>

#include "host/cam/toolpath/cancellation.h"
#include "host/cam/toolpath/visit_order.h"

namespace toolpath_test {
namespace {

using host::cam::toolpath::pathLength;
using host::cam::toolpath::Point2;
using host::cam::toolpath::shortVisitOrder;

bool isPermutation(std::vector<std::size_t> order, std::size_t n) {
  std::sort(order.begin(), order.end());
  std::vector<std::size_t> expected(n);
  std::iota(expected.begin(), expected.end(), 0);
  return order == expected;
}

// A perforated plate, 40 x 25 holes at 8 mm pitch, in the scattered order an analysis may list
// them.
TEST(VisitOrder, PerforatedPlateIsVisitedOnceEachOnAMuchShorterPath) {
  std::vector<Point2> points;
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 25; ++j) {
      points.push_back({8.0 * i + 10.0, 8.0 * j + 10.0});
    }
  }
  std::mt19937 random(7);
  std::shuffle(points.begin(), points.end(), random);
  std::vector<std::size_t> given(points.size());
  std::iota(given.begin(), given.end(), 0);

  const auto order = shortVisitOrder(points, {0.0, 0.0});
  ASSERT_TRUE(isPermutation(order, points.size()));
  const double before = pathLength(points, given, {0.0, 0.0});
  const double after = pathLength(points, order, {0.0, 0.0});
  std::cout << "perforated plate, 1000 holes: given order " << before << " mm, visit order "
            << after << " mm\n";
  // A boustrophedon covers the grid in about 1000 x 8 mm.
  EXPECT_LT(after, 1.15 * 1000 * 8.0);
  EXPECT_LT(after, before / 10.0);
}

TEST(VisitOrder, DegenerateInputsStillComeBackComplete) {
  EXPECT_TRUE(shortVisitOrder({}, {0, 0}).empty());
  const std::vector<Point2> same(5, Point2{3, 3});
  EXPECT_TRUE(isPermutation(shortVisitOrder(same, {0, 0}), 5));
  std::vector<Point2> line;
  for (int i = 0; i < 50; ++i)
    line.push_back({static_cast<double>((i * 37) % 50), 0.0});
  const auto order = shortVisitOrder(line, {-1, 0});
  ASSERT_TRUE(isPermutation(order, 50));
  EXPECT_NEAR(pathLength(line, order, {-1, 0}), 50.0, 1e-9);
  // Points far outside the start's side of the grid, and clusters.
  std::vector<Point2> clusters;
  std::mt19937 random(3);
  std::normal_distribution<double> spread(0.0, 1.0);
  for (int i = 0; i < 300; ++i) {
    const double cx = (i % 3) * 500.0, cy = (i % 2) * 800.0;
    clusters.push_back({cx + spread(random), cy + spread(random)});
  }
  EXPECT_TRUE(isPermutation(shortVisitOrder(clusters, {5000, -5000}), clusters.size()));
}

// Layouts that once sized the search grid by their area: a row with one point a hair off it
// asked for billions of cells and never came back. Each must come back complete, and a row
// must be walked end to end.
TEST(VisitOrder, DegenerateLayoutsComeBackCompleteAndWalkRowsEndToEnd) {
  struct Case {
    const char* name;
    std::vector<Point2> points;
    double longestPath;  // what a sensible order stays within
  };
  std::vector<Point2> row, nearRow, diagonal, stacked, farApart;
  for (int i = 0; i < 2000; ++i) {
    const double x = static_cast<double>((i * 7919) % 2000);
    row.push_back({x, 15.0});
    nearRow.push_back({x, i == 1000 ? 15.0 + 1e-9 : 15.0});
    // The demo part turned by a hair about Z: every row is a little steep.
    diagonal.push_back({x, 15.0 + x * 1e-12});
    stacked.push_back({i % 2 == 0 ? 40.0 : 40.0 + 1e-12, 25.0});
  }
  for (int i = 0; i < 200; ++i) {
    farApart.push_back({(i % 2) * 1e6, (i % 3) * 1e6});
  }
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"row", row, 15.0 + 1999.0},
      {"row with one point 1e-9 off", nearRow, 15.0 + 1999.0},
      {"row turned by 1e-12", diagonal, 15.0 + 1999.0},
      {"all on one spot", std::vector<Point2>(5000, Point2{3.0, 3.0}), 5.0},
      {"two spots 1e-12 apart", stacked, 50.0},
      {"points 1e6 mm apart", farApart, 8e6},
      {"one point", {{12.0, -4.0}}, 13.0},
      {"ends of the double range", {{1e300, -1e300}, {-1e300, 1e300}, {0.0, 0.0}}, inf},
      {"not finite", {{nan, 1.0}, {1.0, 1.0}, {inf, 0.0}}, inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto order = shortVisitOrder(c.points, {0.0, 0.0});
    ASSERT_TRUE(isPermutation(order, c.points.size()));
    if (std::isfinite(c.longestPath)) {
      EXPECT_LE(pathLength(c.points, order, {0.0, 0.0}), c.longestPath + 1e-6);
    }
  }
}

TEST(VisitOrder, AStopRequestEndsTheSearch) {
  std::vector<Point2> points(5000);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = {static_cast<double>(i % 71), static_cast<double>(i / 71)};
  }
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(shortVisitOrder(points, {0.0, 0.0}, stop.get_token()),
               host::cam::toolpath::GenerationCancelled);
}

}  // namespace
}  // namespace toolpath_test
