// Whether a solid is inside out, read off the plane faces at its extremes: wherever it answers,
// it must answer as OpenCASCADE's classifier does, and it must leave to the classifier the
// solids whose extremes may lie inside a curved face.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include "extreme_face.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

bool classifiedInsideOut(const TopoDS_Shape& solid) {
  BRepClass3d_SolidClassifier classifier(solid);
  classifier.PerformInfinitePoint(1e-7);
  return classifier.State() != TopAbs_OUT;
}

TopoDS_Shape turned(const TopoDS_Shape& shape, const gp_Ax1& axis, double angle) {
  gp_Trsf turn;
  turn.SetRotation(axis, angle);
  return BRepBuilderAPI_Transform(shape, turn, /*copy=*/true).Shape();
}

struct Solid {
  std::string name;
  std::function<TopoDS_Shape()> make;
  bool answered;  // whether the extreme faces decide it, without the classifier
};

TEST(ExtremeFaces, AnswerAsTheClassifierOrLeaveItToIt) {
  const auto drilled = [] {
    return host::occt::PartBuilder()
        .plate(60, 40, 10)
        .throughHole(15, 20, 5)
        .counterbore(30, 20, 11, 4, 6.6)
        .blindHole(45, 20, 6, 5)
        .holeFromBelow(52, 10, 4, 3)
        .boss(8, 8, 6, 5)
        .shape();
  };
  const std::vector<Solid> solids{
      {"a box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, true},
      {"a plate with holes, a cone-tipped blind hole and a boss", drilled, true},
      {"a cylinder standing on its end",
       [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 4, 9).Shape(); },
       true},
      // Along Z its top is the side's crest, inside a face; its ends still decide along X.
      {"a box with a half-sunk roller along X on top",
       [] {
         return BRepAlgoAPI_Fuse(
                    BRepPrimAPI_MakeBox(20, 10, 5).Shape(),
                    BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 5, 5), gp::DX()), 3, 20).Shape())
             .Shape();
       },
       true},
      {"a plate turned off every axis",
       [drilled] { return turned(turned(drilled(), gp::OX(), 0.3), gp::OY(), 0.2); }, false},
      {"a plate with a tilted hole",
       [] { return host::occt::PartBuilder().plate(40, 40, 10).tiltedHole(20, 20, 6, 30).shape(); },
       false},
      {"a sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 5).Shape(); }, false},
      {"a cylinder lying on an oblique axis",
       [] {
         return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1)), 2, 8).Shape();
       },
       false},
  };
  for (const Solid& solid : solids) {
    const TopoDS_Shape shape = solid.make();
    // Hands in the solid as made (and the classifier's reading of it) and inside out.
    for (const TopoDS_Shape& each : {shape, shape.Reversed()}) {
      const std::optional<bool> insideOut = host::occt::insideOutByExtremeFaces(each);
      ASSERT_EQ(insideOut.has_value(), solid.answered) << solid.name;
      if (insideOut) {
        EXPECT_EQ(*insideOut, classifiedInsideOut(each)) << solid.name;
        EXPECT_EQ(*insideOut, each.Orientation() == TopAbs_REVERSED) << solid.name;
      }
    }
  }
}

}  // namespace
}  // namespace occt_test
