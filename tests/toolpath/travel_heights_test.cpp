// Heights per hole on plain data: a field of the part's material seen from above, and the R
// planes and rises that a drill cycle and a bore take from it.
#include <gtest/gtest.h>

#include <memory>

#include "host/cam/toolpath/generate.h"
#include "host/cam/toolpath/height_field.h"
#include "operation_fixture.h"

namespace toolpath_test {
namespace {

using host::cam::toolpath::generateToolpath;
using host::cam::toolpath::HeightField;
using host::cam::toolpath::MoveKind;
using host::cam::toolpath::Point2;
using host::cam::toolpath::Point3;

// A box's top as two triangles.
void raiseBox(HeightField& field, double x0, double y0, double x1, double y1, double z) {
  field.raiseTriangle({x0, y0, z}, {x1, y0, z}, {x1, y1, z});
  field.raiseTriangle({x0, y0, z}, {x1, y1, z}, {x0, y1, z});
}

// A 200 x 100 mm plate 10 mm thick with a block 40 mm tall at x 90..110 across its whole depth,
// and a platform 25 mm tall at x 150..200.
std::shared_ptr<HeightField> steppedPlate() {
  auto field = std::make_shared<HeightField>(Point2{0.0, 0.0}, 0.5, 401, 201, 0.0);
  raiseBox(*field, 0, 0, 200, 100, 10.0);
  raiseBox(*field, 90, 0, 110, 100, 40.0);
  raiseBox(*field, 150, 0, 200, 100, 25.0);
  return field;
}

TEST(HeightField, CorridorsSeeWhatLiesWithinTheirReach) {
  const auto field = steppedPlate();
  struct Case {
    const char* name;
    Point2 a, b;
    double radius;
    double highest;
  };
  const Case cases[] = {
      {"a point on the plate", {20, 50}, {20, 50}, 3.0, 10.0},
      {"a point whose reach touches the block", {88, 50}, {88, 50}, 3.0, 40.0},
      {"along the plate", {10, 10}, {80, 90}, 3.0, 10.0},
      {"across the block", {20, 50}, {130, 50}, 0.0, 40.0},
      {"diagonal onto the platform", {120, 5}, {160, 95}, 1.0, 25.0},
      {"outside the field", {-50, -50}, {-40, -40}, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(field->highestAlong(c.a, c.b, c.radius), c.highest);
  }
}

// Holes on the plate (top 10) on both sides of the block and on the platform (top 25).
std::vector<HoleSegment> steppedHoles() {
  return {face(20, 50, 10, 0, 6.8), face(60, 50, 10, 0, 6.8), face(130, 50, 10, 0, 6.8),
          face(170, 50, 25, 15, 6.8)};
}

TEST(TravelHeights, DrillRetractsAboveEachHoleAndRisesOnlyWhereTheWayIsBlocked) {
  OperationData op = drillOperation(6.8, false, steppedHoles());
  op.partTop = 40.0;
  op.material = steppedPlate();
  const auto result = generateToolpath(op);
  ASSERT_TRUE(result.ok()) << result.error;
  const auto& points = result.toolpath->cycle->points;
  ASSERT_EQ(points.size(), 4u);
  const double retract[] = {15.0, 15.0, 15.0, 30.0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(points[i].retractZ, retract[i]);
  }
  EXPECT_FALSE(points[1].riseTo);
  // Over the block, 5 mm above it; onto the platform, 5 mm above the platform.
  ASSERT_TRUE(points[2].riseTo);
  EXPECT_DOUBLE_EQ(*points[2].riseTo, 45.0);
  ASSERT_TRUE(points[3].riseTo);
  EXPECT_DOUBLE_EQ(*points[3].riseTo, 30.0);
  EXPECT_DOUBLE_EQ(result.toolpath->cycle->retractZ, 30.0);

  // Without the material every hole shares the plane above the part's top.
  op.material.reset();
  const auto shared = generateToolpath(op);
  ASSERT_TRUE(shared.ok());
  for (const auto& point : shared.toolpath->cycle->points) {
    EXPECT_DOUBLE_EQ(point.retractZ, 45.0);
    EXPECT_FALSE(point.riseTo);
  }
}

TEST(TravelHeights, BoreRapidsClearTheBlockBetweenHoles) {
  OperationData op = boreOperation(5.0, false, steppedHoles());
  op.partTop = 40.0;
  op.material = steppedPlate();
  const auto result = generateToolpath(op);
  ASSERT_TRUE(result.ok()) << result.error;
  const auto& moves = result.toolpath->moves;
  const auto field = steppedPlate();
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const Point3& from = moves[i - 1].to;
    const Point3& to = moves[i].to;
    if (moves[i].kind != MoveKind::Rapid || (from.x == to.x && from.y == to.y)) {
      continue;
    }
    SCOPED_TRACE(i);
    EXPECT_EQ(from.z, to.z);  // across level, never down at once
    EXPECT_GE(to.z, field->highestAlong({from.x, from.y}, {to.x, to.y}, 2.5) + 1.0);
  }
}

}  // namespace
}  // namespace toolpath_test
