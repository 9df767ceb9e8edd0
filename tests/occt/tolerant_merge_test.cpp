// The same-domain merge on import: a merge that fails costs only itself, with a note for the
// host's console, and the body stays.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "host/occt/part_builder.h"
#include "import_notes.h"
#include "tolerant_merge.h"

namespace occt_test {
namespace {

using host::occt::ImportNotesScope;
using host::occt::mergeSameDomainTolerant;

int facesOf(const TopoDS_Shape& shape) {
  int faces = 0;
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
    ++faces;
  }
  return faces;
}

// The faces of two boxes fused side by side (coplanar faces for the merge to join) and one more
// face bounded by an edge without vertices, which OpenCASCADE's merge of edges cannot handle (it
// throws), as it cannot handle some real files' solids.
TopoDS_Shape shapeTheMergeStumblesOn() {
  BRep_Builder builder;
  TopoDS_Compound shape;
  builder.MakeCompound(shape);
  const TopoDS_Shape box =
      BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                       BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 10, 10, 10).Shape())
          .Shape();
  for (TopExp_Explorer face(box, TopAbs_FACE); face.More(); face.Next()) {
    builder.Add(shape, face.Current());
  }
  TopoDS_Edge edge;
  builder.MakeEdge(edge, new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 1e-7);
  builder.Range(edge, 0, 10);
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  builder.Add(wire, edge);
  TopoDS_Face face;
  builder.MakeFace(face, new Geom_Plane(gp_Pln()), 1e-7);
  builder.Add(face, wire);
  builder.Add(shape, face);
  return shape;
}

TEST(TolerantMerge, AGoodSolidMergesWithoutANote) {
  ImportNotesScope notes;
  host::occt::PartBuilder plate;
  plate.plate(20, 20, 5).throughHole(10, 10, 4);
  const TopoDS_Shape merged = mergeSameDomainTolerant(plate.shape(), "Body1");
  EXPECT_EQ(facesOf(merged), 7);  // six sides and one cylinder
  EXPECT_TRUE(notes.take().empty());
}

TEST(TolerantMerge, AFailedMergeIsRetriedWithLessAndNoted) {
  ImportNotesScope notes;
  const TopoDS_Shape shape = shapeTheMergeStumblesOn();
  const TopoDS_Shape merged = mergeSameDomainTolerant(shape, "Bracket");
  EXPECT_GT(facesOf(merged), 0);
  const std::vector<std::string> lines = notes.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Bracket: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("(the full same-domain merge failed: "), std::string::npos) << lines[0];
}

TEST(TolerantMerge, NotesOutsideAnImportGoNowhere) {
  EXPECT_NO_THROW(host::occt::noteSkipped("nobody listens"));
  ImportNotesScope notes;
  EXPECT_TRUE(notes.take().empty());
}

}  // namespace
}  // namespace occt_test
