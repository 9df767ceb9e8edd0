// The linear check of face wire orientation during import healing: a hole wire turned the
// wrong way round is turned back, as OpenCASCADE's own pairwise check would do, and faces that
// are right stay as they are.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include "host/occt/part_builder.h"
#include "solid_healing.h"
#include "wire_orientation.h"

namespace occt_test {
namespace {

// The plate's top face (the plane face with the most wires).
TopoDS_Face topFace(const TopoDS_Shape& shape) {
  TopoDS_Face top;
  int most = 0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    int wires = 0;
    for (TopoDS_Iterator items(face); items.More(); items.Next()) {
      ++wires;
    }
    if (wires > most && !Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face)).IsNull()) {
      most = wires;
      top = face;
    }
  }
  return top;
}

// The face with its wire number `which` (in iteration order) turned round.
TopoDS_Face withWireReversed(const TopoDS_Face& face, int which) {
  TopoDS_Face rebuilt = TopoDS::Face(face.EmptyCopied());
  BRep_Builder builder;
  int index = 0;
  for (TopoDS_Iterator items(face); items.More(); items.Next(), ++index) {
    TopoDS_Wire wire = TopoDS::Wire(items.Value());
    if (index == which) {
      Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData(wire);
      data->Reverse(TopoDS::Face(face.Oriented(TopAbs_FORWARD)));
      wire = data->Wire();
    }
    builder.Add(rebuilt, wire);
  }
  return rebuilt;
}

// Whether OpenCASCADE's own pairwise check would still change the face.
bool openCascadeWouldReorient(const TopoDS_Face& face) {
  ShapeFix_Face fix(face);
  fix.SetPrecision(1e-7);
  return fix.FixOrientation();
}

// The face's wires worked out one by one, as the body check does ahead of the face's check.
std::vector<host::occt::WireAhead> aheadOf(const TopoDS_Face& face) {
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  std::vector<host::occt::WireAhead> ahead;
  for (TopoDS_Iterator items(forward); items.More(); items.Next()) {
    ahead.push_back(
        {host::occt::wireOnFace(forward, TopoDS::Wire(items.Value()), std::nullopt), nullptr});
  }
  return ahead;
}

TopoDS_Shape drilledPlate() {
  return host::occt::PartBuilder()
      .plate(80.0, 60.0, 10.0)
      .throughHole(20.0, 20.0, 6.0)
      .throughHole(40.0, 30.0, 8.0)
      .counterbore(60.0, 40.0, 11.0, 4.0, 6.6)
      .shape();
}

TEST(WireOrientation, HealingTurnsAReversedHoleWireBackAsOpenCascadeWould) {
  const TopoDS_Shape plate = drilledPlate();
  const TopoDS_Face top = topFace(plate);
  ASSERT_FALSE(openCascadeWouldReorient(top)) << "the fixture should start out right";
  for (int which = 0; which < 4; ++which) {  // the outer wire and each hole in turn
    SCOPED_TRACE(which);
    const TopoDS_Face broken = withWireReversed(top, which);
    ASSERT_TRUE(openCascadeWouldReorient(broken)) << "the fixture should be broken";
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
    reshape->Replace(top, broken.Oriented(top.Orientation()));
    const TopoDS_Shape damaged = reshape->Apply(plate);

    const TopoDS_Shape healed = host::occt::healShape(damaged, host::occt::HealingTolerances{});
    const TopoDS_Face healedTop = topFace(healed);
    EXPECT_FALSE(healedTop.IsSame(topFace(damaged))) << "the face was not rebuilt";
    EXPECT_FALSE(openCascadeWouldReorient(healedTop));
  }
}

TEST(WireOrientation, ARightFaceIsLeftAsItIs) {
  const TopoDS_Shape plate = drilledPlate();
  const TopoDS_Shape checked = host::occt::orientWires(plate, new ShapeBuild_ReShape, 1e-7);
  EXPECT_TRUE(topFace(checked).IsSame(topFace(plate)));
  EXPECT_TRUE(checked.IsSame(plate));
}

// The check reads each face's wires as OpenCASCADE's classifier does: on planes, hole walls across
// their seam, cone tips, a boss and a tilted hole, as made and with each face's first wire turned
// round.
TEST(WireOrientation, TheCheckReadsEveryFaceAsTheClassifierDoes) {
  const TopoDS_Shape part = host::occt::PartBuilder()
                                .plate(80.0, 60.0, 10.0)
                                .throughHole(20.0, 20.0, 6.0)
                                .blindHole(40.0, 30.0, 8.0, 5.0)
                                .counterbore(60.0, 40.0, 11.0, 4.0, 6.6)
                                .tiltedHole(20.0, 45.0, 6.0, 25.0)
                                .boss(65.0, 12.0, 8.0, 6.0)
                                .shape();
  int faces = 0;
  for (TopExp_Explorer each(part, TopAbs_FACE); each.More(); each.Next(), ++faces) {
    const TopoDS_Face face = TopoDS::Face(each.Current());
    for (const TopoDS_Face& variant : {face, withWireReversed(face, 0)}) {
      const BRepTopAdaptor_FClass2d classifier(TopoDS::Face(variant.Oriented(TopAbs_FORWARD)),
                                               Precision::PConfusion());
      const bool right = classifier.PerformInfinitePoint() == TopAbs_OUT;
      EXPECT_EQ(host::occt::wiresRunTheRightWay(variant), right)
          << BRepAdaptor_Surface(variant).GetType() << " face " << faces
          << (variant.IsSame(face) ? " as made" : " turned round");
      EXPECT_EQ(host::occt::wiresRunTheRightWay(variant, aheadOf(variant)), right)
          << BRepAdaptor_Surface(variant).GetType() << " face " << faces
          << (variant.IsSame(face) ? " as made" : " turned round") << ", wires worked out ahead";
    }
  }
}

// Wires worked out ahead count in the face's order, as the check of the face would have met
// them: the first wire that could not be worked out sends the face to the classifier, the first
// that threw throws.
TEST(WireOrientation, WiresWorkedOutAheadCountInTheirOrder) {
  const TopoDS_Face top = withWireReversed(topFace(drilledPlate()), 2);
  const std::vector<host::occt::WireAhead> ahead = aheadOf(top);
  ASSERT_EQ(ahead.size(), 4u);
  const std::exception_ptr failure = std::make_exception_ptr(Standard_Failure("no curve"));

  std::vector<host::occt::WireAhead> throwing = ahead;
  throwing[1] = {std::nullopt, failure};
  EXPECT_THROW(host::occt::wiresRunTheRightWay(top, throwing), Standard_Failure);

  std::vector<host::occt::WireAhead> unknownFirst = ahead;
  unknownFirst[1] = {std::nullopt, nullptr};
  unknownFirst[3] = {std::nullopt, failure};
  // OpenCASCADE's classifier, which the check falls back on, looks at the point at infinity
  // only and misses the hole turned round: the verdicts tell which way the check went.
  const BRepTopAdaptor_FClass2d classifier(TopoDS::Face(top.Oriented(TopAbs_FORWARD)),
                                           Precision::PConfusion());
  ASSERT_EQ(classifier.PerformInfinitePoint(), TopAbs_OUT);
  EXPECT_TRUE(host::occt::wiresRunTheRightWay(top, unknownFirst));
  EXPECT_FALSE(host::occt::wiresRunTheRightWay(top, ahead));
  EXPECT_TRUE(
      host::occt::wiresRunTheRightWay(topFace(drilledPlate()), aheadOf(topFace(drilledPlate()))));
}

}  // namespace
}  // namespace occt_test
