// The part seen along a setup's Z: which rims are in front and which are behind material, from
// above and from below, on a real solid from the part builder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/api/core/host_error.h"
#include "host/occt/part_builder.h"
#include "host/occt/plan_view.h"

namespace occt_test {
namespace {

using host::occt::PlanPolyline;

// How many polyline points lie on the circle of radius `r` about (x, y), mm.
int pointsOnCircle(const std::vector<PlanPolyline>& lines, double x, double y, double r) {
  int on = 0;
  for (const PlanPolyline& line : lines) {
    for (const auto& p : line) {
      on += std::abs(std::hypot(p.x - x, p.y - y) - r) < 0.03 ? 1 : 0;
    }
  }
  return on;
}

struct Rim {
  const char* what;
  double x;
  double y;
  double r;
  bool visible;
};

struct ViewCase {
  std::string name;
  host::core::Matrix3D modelToFrame;
  std::vector<Rim> rims;
};

host::core::Matrix3D turnedOver() {
  // 180 degrees about X: the bottom faces up, Y runs the other way.
  host::core::Matrix3D matrix;
  matrix.setCell(1, 1, -1.0);
  matrix.setCell(2, 2, -1.0);
  return matrix;
}

TEST(PlanView, RimsInFrontAreVisibleAndRimsBehindMaterialHiddenFromEitherSide) {
  const auto body = host::occt::PartBuilder()
                        .plate(100.0, 60.0, 12.0)
                        .throughHole(15.0, 15.0, 6.6)
                        .holeFromBelow(62.0, 45.0, 8.0, 5.0)
                        .boss(30.0, 45.0, 10.0, 5.0)
                        .body("Plate");
  const std::vector<ViewCase> cases = {
      {"from above",
       host::core::Matrix3D(),
       {{"through hole", 15.0, 15.0, 3.3, true},
        {"hole from below", 62.0, 45.0, 4.0, false},
        {"boss", 30.0, 45.0, 5.0, true}}},
      {"from below",
       turnedOver(),
       {{"through hole", 15.0, -15.0, 3.3, true},
        {"hole from below", 62.0, -45.0, 4.0, true},
        {"boss", 30.0, -45.0, 5.0, false}}},
  };
  for (const ViewCase& view : cases) {
    SCOPED_TRACE(view.name);
    const auto plan = host::occt::planView({body}, view.modelToFrame);
    EXPECT_TRUE(plan.hiddenLinesRemoved);
    for (const Rim& rim : view.rims) {
      SCOPED_TRACE(rim.what);
      const int visible = pointsOnCircle(plan.visible, rim.x, rim.y, rim.r);
      const int hidden = pointsOnCircle(plan.hidden, rim.x, rim.y, rim.r);
      if (rim.visible) {
        EXPECT_GT(visible, 8);
      } else {
        EXPECT_EQ(visible, 0);
        EXPECT_GT(hidden, 8);
      }
    }
  }
}

TEST(PlanView, NoBodiesNoLinesAndAMirroringFrameIsRefused) {
  const auto empty = host::occt::planView({}, host::core::Matrix3D());
  EXPECT_TRUE(empty.visible.empty());
  EXPECT_TRUE(empty.hidden.empty());

  host::core::Matrix3D mirror;
  mirror.setCell(0, 0, -1.0);
  const auto body = host::occt::PartBuilder().plate(10.0, 10.0, 2.0).body("Plate");
  EXPECT_THROW(host::occt::planView({body}, mirror), host::core::HostError);
}

}  // namespace
}  // namespace occt_test
