// The height field of a setup's part against the solid it stands for: rays cast down the real
// solid on a fine lattice give the true top of the material; the field's cell over each point
// must never lie below it, and where the top is the same all around a point (no edge within a
// cell), the field holds exactly that top, or the floor over a hole through the part.
#include <gtest/gtest.h>

#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/occt/part_builder.h"
#include "host/sim/documents.h"
#include "model_top.h"

namespace host::sim {
namespace {

constexpr double kSizeX = 40.0;
constexpr double kSizeY = 30.0;
constexpr double kThickness = 10.0;
// Lattice of sample points, off round coordinates so that no ray runs along a wall.
constexpr double kStep = 0.23;
constexpr double kFirst = -1.0 + 0.031;
// Lattice steps either side of a point that cover its cell and the outline's widening.
constexpr int kAround = 3;

struct PartCase {
  std::string name;
  std::function<void(occt::PartBuilder&)> features;
  // Every face flat or parallel to Z: nothing meshed, so away from edges the field is exact.
  bool exactAwayFromEdges;
};

// The highest material of the solid (mm) over each lattice point; nothing where there is none.
class TrueTops {
 public:
  explicit TrueTops(const TopoDS_Shape& solid) {
    IntCurvesFace_ShapeIntersector rays;
    rays.Load(solid, 1e-7);
    for (int j = 0; j < rows_; ++j) {
      for (int i = 0; i < columns_; ++i) {
        rays.Perform(gp_Lin(gp_Pnt(x(i), y(j), 100.0), gp_Dir(0, 0, -1)), -1e3, 1e3);
        std::optional<double> top;
        for (int k = 1; rays.IsDone() && k <= rays.NbPnt(); ++k) {
          top = std::max(top.value_or(-1e9), rays.Pnt(k).Z());
        }
        tops_.push_back(top);
      }
    }
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  static double x(int i) { return kFirst + kStep * i; }
  static double y(int j) { return kFirst + kStep * j; }
  const std::optional<double>& at(int i, int j) const { return tops_[j * columns_ + i]; }

  // The same top at every lattice point within kAround steps (near the lattice's border: the
  // points that exist).
  bool sameAround(int i, int j) const {
    const std::optional<double>& here = at(i, j);
    for (int dj = -kAround; dj <= kAround; ++dj) {
      for (int di = -kAround; di <= kAround; ++di) {
        const int ii = i + di, jj = j + dj;
        if (ii < 0 || jj < 0 || ii >= columns_ || jj >= rows_) {
          return false;
        }
        const std::optional<double>& there = at(ii, jj);
        if (here.has_value() != there.has_value() || (here && std::abs(*here - *there) > 1e-6)) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  int columns_ = static_cast<int>((kSizeX + 2.0) / kStep);
  int rows_ = static_cast<int>((kSizeY + 2.0) / kStep);
  std::vector<std::optional<double>> tops_;
};

TEST(PartHeights, NeverBelowTheSolidAndExactAwayFromItsEdges) {
  const std::vector<PartCase> cases = {
      {"through, blind and counterbored holes",
       [](occt::PartBuilder& part) {
         part.throughHole(10.0, 10.0, 6.0)
             .blindHole(25.0, 10.0, 8.0, 4.0)
             .counterbore(30.0, 21.0, 11.0, 3.0, 6.6)
             .throughHole(8.3, 22.7, 3.3);
       },
       true},
      {"boss beside a stepped hole",
       [](occt::PartBuilder& part) {
         part.boss(12.0, 18.0, 10.0, 6.0)
             .steppedHole(28.0, 12.0, {{12.0, 3.0}, {8.0, 3.0}, {5.0, 4.0}});
       },
       true},
      {"tilted hole, meshed, beside a hole from below",
       [](occt::PartBuilder& part) {
         part.tiltedHole(20.0, 15.0, 6.0, 25.0).holeFromBelow(8.0, 8.0, 6.0, 5.0);
       },
       false},
  };
  for (const PartCase& partCase : cases) {
    SCOPED_TRACE(partCase.name);
    occt::PartBuilder builder;
    builder.plate(kSizeX, kSizeY, kThickness);
    partCase.features(builder);
    SimSetup setup("Setup1", {builder.body("Part")});
    setup.setWorkCoordinateSystem({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    const PartInWcs part = partInWcs(setup);
    ASSERT_NE(part.heights, nullptr);
    const cam::toolpath::HeightField& field = *part.heights;
    const TrueTops tops(builder.shape());
    int below = 0, inexact = 0;
    for (int j = 0; j < tops.rows(); ++j) {
      for (int i = 0; i < tops.columns(); ++i) {
        const cam::toolpath::Point2 p{TrueTops::x(i), TrueTops::y(j)};
        const double height = field.highestAlong(p, p, 0.0);
        const std::optional<double>& top = tops.at(i, j);
        if (top && height < *top - 1e-6 && below++ < 5) {
          ADD_FAILURE() << "cell at (" << p.x << ", " << p.y << ") holds " << height
                        << " over material at " << *top;
        }
        if (partCase.exactAwayFromEdges && tops.sameAround(i, j) &&
            std::abs(height - top.value_or(field.floor())) > 1e-6 && inexact++ < 5) {
          ADD_FAILURE() << "cell at (" << p.x << ", " << p.y << ") holds " << height
                        << " away from any edge of material at "
                        << (top ? std::to_string(*top) : "none");
        }
      }
    }
    EXPECT_EQ(below, 0);
    EXPECT_EQ(inexact, 0);
  }
}

}  // namespace
}  // namespace host::sim
