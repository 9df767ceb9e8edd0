// The part of a setup as toolpath generation measures it: its highest point in the setup's WCS
// and its heights, read from the model where it lies, without meshing the model's own faces.
#include <gtest/gtest.h>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <string>
#include <vector>

#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/sim/documents.h"
#include "model_top.h"

namespace host::sim {
namespace {

bool anyFaceMeshed(const core::Ptr<fusion::BRepBody>& body) {
  for (TopExp_Explorer faces(occt::shapeOf(body), TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    if (!BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).IsNull()) {
      return true;
    }
  }
  return false;
}

core::Matrix3D translationCm(double x, double y, double z) {
  core::Matrix3D matrix;
  matrix.setCell(0, 3, x);
  matrix.setCell(1, 3, y);
  matrix.setCell(2, 3, z);
  return matrix;
}

struct WcsCase {
  std::string name;
  core::Point3D origin;
  core::Vector3D xAxis;
  core::Vector3D zAxis;
  bool placedByOccurrence;
  double topMm;
};

TEST(PartInWcs, TopIsTheHighestPointInTheWcsAndTheModelsFacesStayUnmeshed) {
  // 40 x 30 x 10 mm, corner at the origin; the occurrence lifts it by 2 cm.
  const auto plate = occt::PartBuilder().plate(40, 30, 10).throughHole(10, 10, 6).body("Plate");
  const std::vector<WcsCase> cases = {
      {"model axes", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, false, 10.0},
      {"origin raised", {0, 0, 0.3}, {1, 0, 0}, {0, 0, 1}, false, 7.0},
      {"seen from below", {0, 0, 0}, {1, 0, 0}, {0, 0, -1}, false, 0.0},
      {"seen from the side", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, 40.0},
      {"occurrence lifted", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, true, 30.0},
  };
  for (const WcsCase& wcs : cases) {
    SCOPED_TRACE(wcs.name);
    std::vector<core::Ptr<core::Base>> models{plate};
    if (wcs.placedByOccurrence) {
      models = {occt::makeOccurrence("Lifted", translationCm(0, 0, 2), {plate})};
    }
    SimSetup setup("Setup1", models);
    setup.setWorkCoordinateSystem(wcs.origin, wcs.xAxis, wcs.zAxis);
    const PartInWcs part = partInWcs(setup);
    ASSERT_TRUE(part.top.has_value());
    EXPECT_NEAR(*part.top, wcs.topMm, 1e-6);
    ASSERT_NE(part.heights, nullptr);
    EXPECT_FALSE(anyFaceMeshed(plate));
  }
}

TEST(PartInWcs, ASetupWithoutSolidsHasNoTop) {
  SimSetup setup("Setup1", {});
  const PartInWcs part = partInWcs(setup);
  EXPECT_FALSE(part.top.has_value());
  EXPECT_EQ(part.heights, nullptr);
}

}  // namespace
}  // namespace host::sim
