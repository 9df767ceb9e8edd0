#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <numeric>
#include <random>
#include <vector>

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

}  // namespace
}  // namespace toolpath_test
