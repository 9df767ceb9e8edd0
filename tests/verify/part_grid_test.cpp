// The dexel model against OpenCASCADE's own classification of points: wherever material or
// empty space reaches 0.03 mm around a point, the model's spans say the same at that point. The
// parts mix every kind of face the model handles its own way: flat faces with many holes, flat
// floors and rings at other heights, walls along Z, and faces that have to be meshed (tilted
// holes, tilted planes, cones, spheres).

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "verify_fixture.h"

namespace verify_test {
namespace {

using host::occt::PartBuilder;

TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_Trsf& placement) {
  return BRepBuilderAPI_Transform(shape, placement, true).Shape();
}

TopoDS_Shape drilledPlate() {
  PartBuilder part;
  part.plate(24.0, 18.0, 10.0)
      .throughHole(4.0, 4.0, 3.0)
      .throughHole(9.0, 4.0, 2.5)
      .blindHole(15.0, 4.0, 4.0, 6.0)
      .counterbore(20.0, 5.0, 5.0, 3.0, 2.6)
      .steppedHole(5.0, 12.0, {{5.0, 2.0}, {3.0, 4.0}, {1.6, 4.0}})
      .holeFromBelow(12.0, 12.0, 4.0, 7.0)
      .tiltedHole(19.0, 13.0, 3.0, 30.0)
      .boss(12.0, 4.0, 3.0, 4.0);
  return part.shape();
}

// A plate turned about Z (flat faces whose edges run at an angle to the rows) and one tilted
// about X (its top and bottom no longer flat).
TopoDS_Shape turnedPlate(const gp_Ax1& axis, double degrees) {
  gp_Trsf turn;
  turn.SetRotation(axis, degrees * M_PI / 180.0);
  PartBuilder part;
  part.plate(16.0, 12.0, 6.0).throughHole(5.0, 6.0, 4.0).blindHole(11.0, 6.0, 3.0, 4.0);
  return moved(part.shape(), turn);
}

TopoDS_Shape blockWithRoundPits() {
  PartBuilder part;
  part.plate(20.0, 12.0, 8.0);
  TopoDS_Shape block = part.shape();
  block = BRepAlgoAPI_Cut(block, BRepPrimAPI_MakeSphere(gp_Pnt(6.0, 6.0, 8.0), 4.0).Shape());
  // A countersink: a cone opening upward from a point inside the block.
  block = BRepAlgoAPI_Cut(
      block,
      BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(14.0, 6.0, 5.0), gp_Dir(0, 0, 1)), 0.5, 4.0, 4.0).Shape());
  return block;
}

struct ModelCase {
  const char* name;
  std::function<std::vector<verify::SetupBody>()> bodies;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}

class ModelAgreesWithTheSolids : public ::testing::TestWithParam<ModelCase> {};

bool solidAt(BRepClass3d_SolidClassifier& solid, double x, double y, double z) {
  solid.Perform(gp_Pnt(x, y, z), 1e-7);
  return solid.State() == TopAbs_IN;
}

// Whether the solid changes between p and a point `margin` away from it along an axis.
bool nearItsBoundary(BRepClass3d_SolidClassifier& solid, double x, double y, double z,
                     double margin) {
  const bool centre = solidAt(solid, x, y, z);
  for (int axis = 0; axis < 3; ++axis) {
    for (const double step : {-margin, margin}) {
      if (solidAt(solid, x + (axis == 0 ? step : 0.0), y + (axis == 1 ? step : 0.0),
                  z + (axis == 2 ? step : 0.0)) != centre) {
        return true;
      }
    }
  }
  return false;
}

TEST_P(ModelAgreesWithTheSolids, AtSampledPointsAwayFromTheirFaces) {
  const std::vector<verify::SetupBody> bodies = GetParam().bodies();
  verify::PartGrid grid(bodies);
  ASSERT_GT(grid.tileColumns(), 0);
  std::vector<std::unique_ptr<BRepClass3d_SolidClassifier>> solids;
  for (const auto& body : bodies) {
    solids.push_back(std::make_unique<BRepClass3d_SolidClassifier>(body.shape));
  }
  constexpr int n = verify::PartGrid::kTileCells;
  constexpr int kEvery = 4;  // cells between samples along X and Y
  constexpr double kMargin = 0.03;
  int compared = 0;
  for (int row = 0; row < grid.tileRows(); ++row) {
    for (int column = 0; column < grid.tileColumns(); ++column) {
      const verify::PartGrid::Tile& tile = grid.tile(column, row);
      for (int j = (row * n) % kEvery; j < n; j += kEvery) {
        for (int i = (column * n + j) % kEvery; i < n; i += kEvery) {
          const double x = grid.cellX(column, i);
          const double y = grid.cellY(row, j);
          const std::size_t cell = static_cast<std::size_t>(j) * n + i;
          for (double z = -3.0; z <= 13.0; z += 0.45) {
            for (std::uint32_t b = 0; b < bodies.size(); ++b) {
              bool inSpan = false;
              for (std::uint32_t s = tile.offsets[cell]; s < tile.offsets[cell + 1]; ++s) {
                const verify::MaterialSpan& span = tile.spans[s];
                inSpan = inSpan || (span.body == b && span.bottom <= z && z <= span.top);
              }
              ++compared;
              if (inSpan != solidAt(*solids[b], x, y, z)) {
                ASSERT_TRUE(nearItsBoundary(*solids[b], x, y, z, kMargin))
                    << "body " << bodies[b].name << " at X" << x << " Y" << y << " Z" << z
                    << (inSpan ? ": material in the model only" : ": material missing");
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ModelAgreesWithTheSolids,
    ::testing::Values(
        ModelCase{"DrilledPlate",
                  [] {
                    return std::vector<verify::SetupBody>{{"Plate", drilledPlate()}};
                  }},
        ModelCase{"TurnedAboutZ",
                  [] {
                    return std::vector<verify::SetupBody>{
                        {"Plate", turnedPlate(gp_Ax1(gp_Pnt(8, 6, 0), gp_Dir(0, 0, 1)), 27.0)}};
                  }},
        ModelCase{"TiltedAboutX",
                  [] {
                    return std::vector<verify::SetupBody>{
                        {"Plate", turnedPlate(gp_Ax1(gp_Pnt(8, 6, 3), gp_Dir(1, 0, 0)), 20.0)}};
                  }},
        ModelCase{"SphereAndConePits",
                  [] {
                    return std::vector<verify::SetupBody>{{"Block", blockWithRoundPits()}};
                  }},
        // A second body standing in the first one's hole: spans of both along the same rays.
        ModelCase{"PinInAHole",
                  [] {
                    PartBuilder plate;
                    plate.plate(12.0, 12.0, 8.0).throughHole(6.0, 6.0, 4.0);
                    const TopoDS_Shape pin =
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(6, 6, -1), gp_Dir(0, 0, 1)), 1.9,
                                                 11.0)
                            .Shape();
                    return std::vector<verify::SetupBody>{{"Plate", plate.shape()}, {"Pin", pin}};
                  }}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

TEST(ModelOfTheBodies, LeavesTheCallersShapesWithoutAMesh) {
  const TopoDS_Shape block = blockWithRoundPits();
  verify::PartGrid grid({{"Block", block}});
  for (int row = 0; row < grid.tileRows(); ++row) {
    for (int column = 0; column < grid.tileColumns(); ++column) {
      grid.tile(column, row);
    }
  }
  for (TopExp_Explorer faces(block, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).IsNull());
  }
}

}  // namespace
}  // namespace verify_test
