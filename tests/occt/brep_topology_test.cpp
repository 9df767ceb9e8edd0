// How a body hands out its faces and edges: the same objects every time, consistent adjacency,
// unique tokens, and no ownership cycle between a body and its faces.
#include <gtest/gtest.h>

#include <set>

#include "geometry_queries.h"
#include "host/api/core/host_call.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

using host::core::HostError;

Ptr<BRepBody> drilledPlate(const std::string& name) {
  return host::occt::PartBuilder()
      .plate(60.0, 40.0, 10.0)
      .throughHole(15.0, 20.0, 6.0)
      .counterbore(45.0, 20.0, 11.0, 4.0, 6.6)
      .body(name);
}

TEST(BRepTopology, RepeatedQueriesHandOutTheSameObjects) {
  const Ptr<BRepBody> body = drilledPlate("Plate");
  const auto faces = body->faces();
  const auto again = body->faces();
  ASSERT_EQ(faces.count(), again.count());
  for (std::size_t i = 0; i < faces.count(); ++i) {
    EXPECT_EQ(faces.item(i), again.item(i));
    EXPECT_EQ(faces.item(i)->geometry(), again.item(i)->geometry());
    EXPECT_EQ(faces.item(i)->body(), body);
  }
  const Ptr<BRepEdge> edge = body->edges().item(0);
  EXPECT_EQ(edge, body->edges().item(0));
  EXPECT_EQ(edge->geometry(), body->edges().item(0)->geometry());
}

TEST(BRepTopology, EdgesAndFacesAgreeOnWhoBoundsWhom) {
  const Ptr<BRepBody> body = drilledPlate("Plate");
  std::set<Ptr<BRepEdge>> edgesSeenFromFaces;
  for (const Ptr<BRepFace>& face : body->faces()) {
    for (const Ptr<BRepEdge>& edge : face->edges()) {
      edgesSeenFromFaces.insert(edge);
      const auto faces = edge->faces();
      EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end())
          << edge->entityToken() << " does not list " << face->entityToken();
    }
  }
  std::size_t seams = 0;
  for (const Ptr<BRepEdge>& edge : body->edges()) {
    EXPECT_TRUE(edgesSeenFromFaces.count(edge)) << edge->entityToken();
    // A closed solid: every edge joins two faces, except a cylinder's seam, which bounds its
    // one face on both sides and is listed once.
    const std::size_t count = edge->faces().count();
    EXPECT_TRUE(count == 1 || count == 2) << edge->entityToken();
    seams += count == 1 ? 1 : 0;
  }
  EXPECT_EQ(seams, 3u);  // the through hole, the bore and the hole under it
  EXPECT_EQ(edgesSeenFromFaces.size(), body->edges().count());
}

TEST(BRepTopology, EntityTokensAreUniqueWithinAndAcrossBodiesOfTheSameName) {
  const Ptr<BRepBody> first = drilledPlate("Body1");
  const Ptr<BRepBody> second = drilledPlate("Body1");
  std::set<std::string> tokens;
  std::size_t faces = 0;
  for (const Ptr<BRepBody>& body : {first, second}) {
    for (const Ptr<BRepFace>& face : body->faces()) {
      tokens.insert(face->entityToken());
      ++faces;
      EXPECT_EQ(face->entityToken(), face->entityToken());
    }
  }
  EXPECT_EQ(tokens.size(), faces);
}

TEST(BRepTopology, BodyIsFreedWithItsLastHandleAndItsFacesThenSaySo) {
  Ptr<BRepBody> body = drilledPlate("Plate");
  const std::weak_ptr<BRepBody> watch = body;
  const Ptr<BRepFace> face = body->faces().item(0);
  const Ptr<BRepEdge> edge = body->edges().item(0);
  body.reset();
  EXPECT_TRUE(watch.expired()) << "faces or edges keep their body alive";
  // What the face knows by itself still answers; what needs the body is a host error.
  EXPECT_NE(face->geometry(), nullptr);
  EXPECT_THROW(face->body(), HostError);
  EXPECT_THROW(face->edges(), HostError);
  EXPECT_THROW(edge->faces(), HostError);
}

TEST(BRepTopology, GeometryAndEvaluatorsOutliveTheirBodyFacesAndEdges) {
  // A body's objects share its memory; whatever the caller still holds keeps that memory, in
  // whichever order the body and the other objects go.
  Ptr<BRepBody> body = drilledPlate("Plate");
  const std::vector<Ptr<BRepFace>> walls =
      facesOfType(body, host::core::SurfaceTypes::CylinderSurfaceType);
  ASSERT_FALSE(walls.empty());
  Ptr<BRepFace> wall = walls.front();
  const auto cylinder = host::core::Cylinder::cast(wall->geometry());
  const Ptr<host::core::SurfaceEvaluator> evaluator = wall->evaluator();
  Ptr<BRepEdge> rim = highestRim(wall);
  const Ptr<host::core::Curve3D> curve = rim->geometry();
  const host::core::Point3D onRim = rim->pointOnEdge();
  body.reset();
  wall.reset();
  rim.reset();

  ASSERT_NE(cylinder, nullptr);
  EXPECT_NEAR(cylinder->radius(), 0.3, 1e-9);
  EXPECT_EQ(curve->curveType(), host::core::Curve3DTypes::Circle3DCurveType);
  host::core::Vector3D normal;
  ASSERT_TRUE(evaluator->getNormalAtPoint(onRim, normal));
  EXPECT_NEAR(normal.length(), 1.0, 1e-9);
}

TEST(BRepTopology, ShapeOfGivesTheGeometryBehindABody) {
  const Ptr<BRepBody> body = drilledPlate("Plate");
  EXPECT_FALSE(host::occt::shapeOf(body).IsNull());
  EXPECT_TRUE(host::occt::shapeOf(nullptr).IsNull());
}

TEST(BRepTopology, FailingHostCallsThrowHostErrorWithTheirName) {
  const Ptr<BRepBody> body = drilledPlate("Plate");
  const Ptr<BRepFace> face = body->faces().item(0);
  host::core::setHostCallGuard([](std::string_view call) {
    if (call == "SurfaceEvaluator.getNormalAtPoint") {
      throw HostError("evaluation refused", std::string(call));
    }
  });
  host::core::Vector3D normal;
  try {
    face->evaluator()->getNormalAtPoint({0, 0, 0}, normal);
    ADD_FAILURE() << "the guard was not consulted";
  } catch (const HostError& error) {
    EXPECT_EQ(error.where(), "SurfaceEvaluator.getNormalAtPoint");
  }
  host::core::setHostCallGuard(nullptr);
  EXPECT_TRUE(face->evaluator()->getNormalAtPoint({0, 0, 0}, normal));
}

}  // namespace
}  // namespace occt_test
