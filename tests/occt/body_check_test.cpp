// The read-only check that decides whether a solid read from a file is healed: sound solids pass
// through the repair untouched; of a damaged one only the faces that fail the checks are healed
// where that leaves it sound, else it is healed whole as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <ShapeExtend_WireData.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include "body_check.h"
#include "body_repair.h"
#include "face_healing.h"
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

// Enough wires that the checks share them out over the workers, and so many holes that the
// top and bottom faces' wires are shared out in several runs.
TopoDS_Shape holeGrid() {
  host::occt::PartBuilder builder;
  builder.plate(330, 330, 10);
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const double x = 15 + 20 * column;
      const double y = 15 + 20 * row;
      if ((row + column) % 2 == 0) {
        builder.throughHole(x, y, 5);
      } else {
        builder.counterbore(x, y, 11, 4, 6.6);
      }
    }
  }
  return builder.shape();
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

// Damage that the solid as a whole has, not one of its faces.
std::vector<Damage> shellAndSolidDamages() {
  return {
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
      {"a shell, not a solid",
       [] { return TopExp_Explorer(drilledPlate(), TopAbs_SHELL).Current(); }},
  };
}

TEST(SoundSolid, DamageThatHealingMendsIsFound) {
  std::vector<Damage> damages{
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
  };
  const std::vector<Damage> whole = shellAndSolidDamages();
  damages.insert(damages.end(), whole.begin(), whole.end());
  for (const Damage& damage : damages) {
    EXPECT_FALSE(host::occt::isSoundSolid(damage.make(), kPrecision)) << damage.name;
  }
}

TEST(SoundSolid, ASoundBodyPassesTheRepairUntouched) {
  const TopoDS_Shape plate = drilledPlate();
  const TopoDS_Shape repaired = host::occt::repairedBody(0, plate, "Body1", {}, {});
  EXPECT_TRUE(repaired.IsEqual(plate));
}

int wireCount(const TopoDS_Face& face) {
  int wires = 0;
  for (TopoDS_Iterator items(face); items.More(); items.Next()) {
    ++wires;
  }
  return wires;
}

// The solid's faces in the order the checks number them.
std::vector<TopoDS_Face> facesOf(const TopoDS_Shape& solid) {
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
    faces.push_back(TopoDS::Face(face.Current()));
  }
  return faces;
}

// The positions of the faces that hold `edge`.
std::vector<std::size_t> facesHolding(const TopoDS_Shape& solid, const TopoDS_Shape& edge) {
  std::vector<std::size_t> positions;
  const std::vector<TopoDS_Face> faces = facesOf(solid);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(faces[i], TopAbs_EDGE, edges);
    if (edges.Contains(edge)) {
      positions.push_back(i);
    }
  }
  return positions;
}

// A damaged copy of the drilled plate, and the faces the damage breaks (by position).
struct LocalDamage {
  std::string name;
  TopoDS_Shape solid;
  std::vector<std::size_t> broken;
};

// The first hole wall's rim loses its curve on the wall: only the wall fails.
LocalDamage rimWithoutCurveOnTheWall(const TopoDS_Shape& plate) {
  const TopoDS_Shape copy = BRepBuilderAPI_Copy(plate).Shape();
  const std::vector<TopoDS_Face> faces = facesOf(copy);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (BRepAdaptor_Surface(faces[i]).GetType() != GeomAbs_Cylinder) {
      continue;
    }
    for (TopExp_Explorer edge(faces[i], TopAbs_EDGE); edge.More(); edge.Next()) {
      const TopoDS_Edge& rim = TopoDS::Edge(edge.Current());
      if (!BRep_Tool::IsClosed(rim, faces[i]) && !BRep_Tool::Degenerated(rim)) {
        BRep_Builder().UpdateEdge(rim, Handle(Geom2d_Curve)(), faces[i], BRep_Tool::Tolerance(rim));
        return {"a hole wall's rim without its curve on the wall", copy, {i}};
      }
    }
  }
  ADD_FAILURE() << "no hole wall";
  return {};
}

// An edge of the first hole (or the last) loses its same-parameter flag: both faces that hold it
// fail.
LocalDamage edgeNotSameParameter(const TopoDS_Shape& plate, bool lastHole = false) {
  const TopoDS_Shape copy = BRepBuilderAPI_Copy(plate).Shape();
  std::vector<TopoDS_Face> faces = facesOf(copy);
  if (lastHole) {
    std::reverse(faces.begin(), faces.end());
  }
  for (const TopoDS_Face& face : faces) {
    if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Cylinder) {
      const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current());
      BRep_Builder().SameParameter(edge, false);
      return {"an edge not flagged same-parameter", copy, facesHolding(copy, edge)};
    }
  }
  ADD_FAILURE() << "no hole wall";
  return {};
}

// The top face's last wire (a hole's or the outline) turned round.
LocalDamage lastWireTurnedRound(const TopoDS_Shape& plate) {
  const std::vector<TopoDS_Face> faces = facesOf(plate);
  std::size_t top = 0;
  int most = 0;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const int wires = wireCount(faces[i]);
    if (wires > most && BRepAdaptor_Surface(faces[i]).GetType() == GeomAbs_Plane) {
      most = wires;
      top = i;
    }
  }
  const TopoDS_Face forward = TopoDS::Face(faces[top].Oriented(TopAbs_FORWARD));
  TopoDS_Face rebuilt = TopoDS::Face(forward.EmptyCopied());
  int index = 0;
  for (TopoDS_Iterator items(forward); items.More(); items.Next(), ++index) {
    TopoDS_Wire wire = TopoDS::Wire(items.Value());
    if (index == most - 1) {
      Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData(wire);
      data->Reverse(forward);
      wire = data->Wire();
    }
    BRep_Builder().Add(rebuilt, wire);
  }
  Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
  reshape->Replace(faces[top], rebuilt.Oriented(faces[top].Orientation()));
  return {"the top face's last wire turned round", reshape->Apply(plate), {top}};
}

TEST(SolidDefects, NameTheBrokenFacesOrTheWholeSolid) {
  for (const TopoDS_Shape& plate : {drilledPlate(), holeGrid()}) {
    for (const LocalDamage& damage : {rimWithoutCurveOnTheWall(plate), edgeNotSameParameter(plate),
                                      edgeNotSameParameter(plate, /*lastHole=*/true)}) {
      const host::occt::SolidDefects defects = host::occt::findDefects(damage.solid, kPrecision);
      EXPECT_FALSE(defects.wholeSolid) << damage.name;
      EXPECT_EQ(defects.brokenFaces, damage.broken) << damage.name;
    }
    // Its edges now run the same way on the face as on the hole's wall: the solid as a whole
    // fails too.
    const LocalDamage turned = lastWireTurnedRound(plate);
    EXPECT_EQ(host::occt::findDefects(turned.solid, kPrecision).brokenFaces, turned.broken);
    EXPECT_TRUE(host::occt::findDefects(plate, kPrecision).sound());
    EXPECT_TRUE(host::occt::findDefects(plate.Reversed(), kPrecision).wholeSolid);
  }
  for (const Damage& damage : shellAndSolidDamages()) {
    EXPECT_TRUE(host::occt::findDefects(damage.make(), kPrecision).wholeSolid) << damage.name;
  }
}

TEST(BrokenFaceHealing, HealsTheBrokenFacesAndLeavesTheOthersAsTheyWere) {
  const TopoDS_Shape plate = drilledPlate();
  for (const LocalDamage& damage : {rimWithoutCurveOnTheWall(plate), edgeNotSameParameter(plate)}) {
    // The faces that share no edge with a broken one: the reshape must keep them as they are.
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    TopExp::MapShapesAndAncestors(damage.solid, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    const std::vector<TopoDS_Face> faces = facesOf(damage.solid);
    TopTools_IndexedMapOfShape nearBroken;
    for (const std::size_t broken : damage.broken) {
      for (TopExp_Explorer edge(faces[broken], TopAbs_EDGE); edge.More(); edge.Next()) {
        for (const TopoDS_Shape& face : facesOfEdge.FindFromKey(edge.Current())) {
          nearBroken.Add(face);
        }
      }
    }

    const std::optional<TopoDS_Shape> healed = host::occt::healBrokenFaces(
        damage.solid, damage.broken, host::occt::HealingTolerances{kPrecision, 1.0});
    ASSERT_TRUE(healed.has_value()) << damage.name;
    EXPECT_TRUE(host::occt::isSoundSolid(*healed, kPrecision)) << damage.name;
    TopTools_IndexedMapOfShape healedFaces;
    TopExp::MapShapes(*healed, TopAbs_FACE, healedFaces);
    EXPECT_EQ(static_cast<std::size_t>(healedFaces.Extent()), faces.size()) << damage.name;
    for (const TopoDS_Face& face : faces) {
      if (!nearBroken.Contains(face)) {
        EXPECT_TRUE(healedFaces.Contains(face)) << damage.name << ": a sound face was rebuilt";
      }
    }
  }
}

TEST(BrokenFaceHealing, ASolidItLeavesUnsoundIsHealedWhole) {
  // Inside out and a wall broken: healing the wall leaves it inside out.
  const LocalDamage damage = rimWithoutCurveOnTheWall(drilledPlate().Reversed());
  const host::occt::HealingTolerances tolerances{kPrecision, 1.0};
  ASSERT_EQ(host::occt::findDefects(damage.solid, kPrecision).brokenFaces, damage.broken);
  EXPECT_FALSE(host::occt::healBrokenFaces(BRepBuilderAPI_Copy(damage.solid).Shape(), damage.broken,
                                           tolerances)
                   .has_value());

  const TopoDS_Shape repaired = host::occt::repairedBody(0, damage.solid, "Body1", tolerances, {});
  EXPECT_TRUE(host::occt::isSoundSolid(repaired, kPrecision));
}

}  // namespace
}  // namespace occt_test
