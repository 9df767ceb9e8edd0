// The order a body hands out its faces and edges, and which edges bound which faces, against
// OpenCASCADE's own exploration of the shape: faces and edges in the order the exploration first
// meets them (degenerated edges left out), each face's edges in its own exploration order with a
// seam once, each edge's faces in face order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "geometry_queries.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

using host::occt::PartBuilder;

struct Expected {
  std::vector<TopoDS_Edge> edges;
  std::vector<std::vector<std::size_t>> edgesOfFace;
  std::vector<std::vector<std::size_t>> facesOfEdge;
};

// Worked out the plain way: maps of the whole shape, then each face explored on its own.
Expected explore(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faceMap;
  TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
  TopTools_IndexedMapOfShape allEdges;
  TopExp::MapShapes(shape, TopAbs_EDGE, allEdges);
  TopTools_IndexedMapOfShape edgeMap;
  Expected expected;
  for (int i = 1; i <= allEdges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(allEdges(i));
    if (!BRep_Tool::Degenerated(edge)) {
      edgeMap.Add(edge);
      expected.edges.push_back(edge);
    }
  }
  expected.facesOfEdge.resize(expected.edges.size());
  for (int f = 1; f <= faceMap.Extent(); ++f) {
    std::vector<std::size_t> edges;
    for (TopExp_Explorer it(faceMap(f), TopAbs_EDGE); it.More(); it.Next()) {
      const int index = edgeMap.FindIndex(it.Current());
      if (index == 0) {
        continue;
      }
      const auto edge = static_cast<std::size_t>(index - 1);
      if (std::find(edges.begin(), edges.end(), edge) == edges.end()) {
        edges.push_back(edge);
        expected.facesOfEdge[edge].push_back(static_cast<std::size_t>(f - 1));
      }
    }
    expected.edgesOfFace.push_back(edges);
  }
  return expected;
}

gp_Pnt middleOf(const TopoDS_Edge& edge) {
  const BRepAdaptor_Curve curve(edge);
  return curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
}

struct OrderCase {
  const char* name;
  std::function<TopoDS_Shape()> shapeInCm;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

TopoDS_Shape drilledPlate() {
  return host::occt::shapeOf(PartBuilder()
                                 .plate(60, 40, 10)
                                 .throughHole(10, 20, 6)
                                 .counterbore(25, 20, 11, 4, 6.6)
                                 .blindHole(40, 20, 8, 5)
                                 .boss(52, 20, 8, 5)
                                 .body("Plate"));
}

// Two solids and a loose wire in one compound: edges outside any face come in exploration
// order too.
TopoDS_Shape compoundWithLooseWire() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Shape());
  builder.Add(compound,
              BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0)),
                                      BRepBuilderAPI_MakeEdge(gp_Pnt(6, 0, 0), gp_Pnt(6, 1, 0)))
                  .Wire());
  builder.Add(compound, BRepPrimAPI_MakeSphere(gp_Pnt(3, 0, 0), 0.5).Shape());
  return compound;
}

const std::vector<OrderCase> kOrderCases = {
    {"DrilledPlate", drilledPlate},
    // Poles: degenerated edges, and a seam.
    {"Sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1.0).Shape(); }},
    {"PointedCone",
     [] { return BRepPrimAPI_MakeCone(gp_Ax2(gp::Origin(), gp::DZ()), 1.0, 0.0, 2.0).Shape(); }},
    {"Torus", [] { return BRepPrimAPI_MakeTorus(gp_Ax2(gp::Origin(), gp::DZ()), 2, 0.5).Shape(); }},
    {"BoxWithSphericalCavity",
     [] {
       return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, -2), 4, 4, 4).Shape(),
                              BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1.0).Shape())
           .Shape();
     }},
    {"CompoundWithLooseWire", compoundWithLooseWire},
};

class TopologyOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(TopologyOrder, FollowsTheShapesExploration) {
  const TopoDS_Shape shape = GetParam().shapeInCm();
  const Expected expected = explore(shape);
  const Ptr<BRepBody> body = host::occt::makeBody(shape, GetParam().name);

  const auto edges = body->edges();
  ASSERT_EQ(edges.count(), expected.edges.size());
  std::map<const BRepEdge*, std::size_t> edgeIndex;
  for (std::size_t i = 0; i < edges.count(); ++i) {
    edgeIndex[edges.item(i).get()] = i;
    const host::core::Point3D middle = edges.item(i)->pointOnEdge();
    EXPECT_LT(middleOf(expected.edges[i]).Distance(gp_Pnt(middle.x(), middle.y(), middle.z())),
              1e-9)
        << "edge " << i << " is another edge";
  }

  const auto faces = body->faces();
  ASSERT_EQ(faces.count(), expected.edgesOfFace.size());
  std::map<const BRepFace*, std::size_t> faceIndex;
  for (std::size_t f = 0; f < faces.count(); ++f) {
    faceIndex[faces.item(f).get()] = f;
  }
  for (std::size_t f = 0; f < faces.count(); ++f) {
    std::vector<std::size_t> bounding;
    for (const Ptr<BRepEdge>& edge : faces.item(f)->edges()) {
      bounding.push_back(edgeIndex.at(edge.get()));
    }
    EXPECT_EQ(bounding, expected.edgesOfFace[f]) << "edges of face " << f;
  }
  for (std::size_t e = 0; e < edges.count(); ++e) {
    std::vector<std::size_t> bounded;
    for (const Ptr<BRepFace>& face : edges.item(e)->faces()) {
      bounded.push_back(faceIndex.at(face.get()));
    }
    EXPECT_EQ(bounded, expected.facesOfEdge[e]) << "faces of edge " << e;
  }
}

std::string caseName(const testing::TestParamInfo<OrderCase>& tested) {
  return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TopologyOrder, testing::ValuesIn(kOrderCases), caseName);

}  // namespace
}  // namespace occt_test
