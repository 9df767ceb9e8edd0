// The read-only check that decides whether a solid read from a file is healed: sound solids pass
// through the repair untouched, damaged ones are healed as before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include "body_check.h"
#include "body_repair.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

constexpr double kPrecision = 1e-7;

TopoDS_Shape drilledPlate() {
  return host::occt::PartBuilder()
      .plate(60, 40, 10)
      .throughHole(15, 20, 5)
      .counterbore(30, 20, 11, 4, 6.6)
      .blindHole(45, 20, 6, 5)
      .shape();
}

// A solid of the box's faces with one of them left out or turned over.
TopoDS_Shape boxWithFace(const std::function<bool(TopoDS_Shape&)>& change) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  const TopoDS_Shape box = BRepBuilderAPI_Copy(BRepPrimAPI_MakeBox(10, 20, 30).Shape()).Shape();
  bool first = true;
  for (TopExp_Explorer face(box, TopAbs_FACE); face.More(); face.Next()) {
    TopoDS_Shape kept = face.Current();
    if (!first || change(kept)) {
      builder.Add(shell, kept);
    }
    first = false;
  }
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

struct Damage {
  std::string name;
  std::function<TopoDS_Shape()> make;
};

TEST(SoundSolid, APartAsCadSystemsWriteItIsSound) {
  EXPECT_TRUE(host::occt::isSoundSolid(drilledPlate(), kPrecision));
  EXPECT_TRUE(
      host::occt::isSoundSolid(boxWithFace([](TopoDS_Shape&) { return true; }), kPrecision));
}

TEST(SoundSolid, DamageThatHealingMendsIsFound) {
  const std::vector<Damage> damages{
      {"a face missing (the shell is open)",
       [] { return boxWithFace([](TopoDS_Shape&) { return false; }); }},
      {"a face turned over",
       [] {
         return boxWithFace([](TopoDS_Shape& face) {
           face.Reverse();
           return true;
         });
       }},
      {"the solid inside out", [] { return drilledPlate().Reversed(); }},
      {"an edge not flagged same-parameter",
       [] {
         const TopoDS_Shape plate = BRepBuilderAPI_Copy(drilledPlate()).Shape();
         BRep_Builder().SameParameter(TopoDS::Edge(TopExp_Explorer(plate, TopAbs_EDGE).Current()),
                                      false);
         return plate;
       }},
      {"a vertex off its edge's end by more than its tolerance",
       [] {
         const TopoDS_Shape plate = BRepBuilderAPI_Copy(drilledPlate()).Shape();
         const TopoDS_Vertex vertex =
             TopoDS::Vertex(TopExp_Explorer(plate, TopAbs_VERTEX).Current());
         const gp_Pnt point = BRep_Tool::Pnt(vertex);
         BRep_Builder().UpdateVertex(vertex, gp_Pnt(point.X() + 0.01, point.Y(), point.Z()), 1e-7);
         return plate;
       }},
      {"a shell, not a solid",
       [] { return TopExp_Explorer(drilledPlate(), TopAbs_SHELL).Current(); }},
  };
  for (const Damage& damage : damages) {
    EXPECT_FALSE(host::occt::isSoundSolid(damage.make(), kPrecision)) << damage.name;
  }
}

TEST(SoundSolid, ASoundBodyPassesTheRepairUntouched) {
  const TopoDS_Shape plate = drilledPlate();
  const TopoDS_Shape repaired = host::occt::repairedBody(0, plate, "Body1", {}, {});
  EXPECT_TRUE(repaired.IsEqual(plate));
}

}  // namespace
}  // namespace occt_test
