// The evaluator's normals against OpenCASCADE's general answer: project the point onto the
// face's surface, take the normal there, reverse it for a reversed face. Elementary surfaces
// are answered in closed form, so every face of each part below is sampled on the surface, a
// little outside and a little inside it, and at the points where a closed form has no answer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Elips.hxx>

#include "geometry_queries.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"

namespace occt_test {
namespace {

using host::occt::PartBuilder;

constexpr double kTol = 1e-9;
// How far off the surface (cm) the off-surface samples lie; less than every radius below, so
// each sample has one nearest surface point.
constexpr double kOffset = 0.05;

// OpenCASCADE's general answer: the normal at the projection of `point` onto the surface, or
// nothing where the projection or the normal is not defined.
std::optional<gp_Dir> projectedNormal(const TopoDS_Face& face, const gp_Pnt& point) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  try {
    GeomAPI_ProjectPointOnSurf projection(point, surface);
    if (!projection.IsDone() || projection.NbPoints() == 0) {
      return std::nullopt;
    }
    double u = 0.0;
    double v = 0.0;
    projection.LowerDistanceParameters(u, v);
    GeomLProp_SLProps properties(surface, u, v, 1, Precision::Confusion());
    if (!properties.IsNormalDefined()) {
      return std::nullopt;
    }
    gp_Dir normal = properties.Normal();
    if (face.Orientation() == TopAbs_REVERSED) {
      normal.Reverse();
    }
    return normal;
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

// Points on the face's surface inside its parameter range, each also moved a little off the
// surface both ways along the surface's normal.
std::vector<gp_Pnt> samplesOf(const TopoDS_Face& face) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  double uMin = 0.0;
  double uMax = 0.0;
  double vMin = 0.0;
  double vMax = 0.0;
  BRepTools::UVBounds(face, uMin, uMax, vMin, vMax);
  std::vector<gp_Pnt> samples;
  for (const double a : {0.1, 0.35, 0.5, 0.8}) {
    for (const double b : {0.15, 0.5, 0.9}) {
      const double u = uMin + a * (uMax - uMin);
      const double v = vMin + b * (vMax - vMin);
      const gp_Pnt onSurface = surface->Value(u, v);
      samples.push_back(onSurface);
      GeomLProp_SLProps properties(surface, u, v, 1, Precision::Confusion());
      if (properties.IsNormalDefined()) {
        const gp_Vec offset = gp_Vec(properties.Normal()) * kOffset;
        samples.push_back(onSurface.Translated(offset));
        samples.push_back(onSurface.Translated(-offset));
      }
    }
  }
  return samples;
}

struct NormalCase {
  const char* name;
  std::function<TopoDS_Shape()> shapeInCm;
  // Kinds of surface the part must have, so that the case tests what it names.
  std::set<GeomAbs_SurfaceType> kinds;
  // Points where a closed form is hardest: on axes, at apexes and centres (where it has no
  // answer), near a cone's other nappe.
  std::vector<gp_Pnt> special;
};

void PrintTo(const NormalCase& c, std::ostream* os) {
  *os << c.name;
}

TopoDS_Shape builtInCm(const PartBuilder& builder) {
  return host::occt::shapeOf(builder.body("Part"));
}

TopoDS_Shape mirrored(const TopoDS_Shape& shape) {
  gp_Trsf mirror;
  mirror.SetMirror(gp_Ax2(gp_Pnt(0.3, 0.0, 0.0), gp::DX()));
  return BRepBuilderAPI_Transform(shape, mirror, /*Copy=*/true).Shape();
}

// Inside a 10 cm box, so that the shape's faces bound a cavity and are reversed.
TopoDS_Shape cavity(const TopoDS_Shape& shape) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, -5), 10, 10, 10).Shape();
  return BRepAlgoAPI_Cut(box, shape).Shape();
}

TopoDS_Shape cone() {
  // Truncated: 2 cm radius at the bottom, 0.5 cm at the top 3 cm up; its apex is at z = 4.
  return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 2.0, 0.5, 3.0).Shape();
}

TopoDS_Shape pointedCone() {
  return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 1.5, 0.0, 2.0).Shape();
}

TopoDS_Shape sphere() {
  return BRepPrimAPI_MakeSphere(gp_Pnt(0.5, -0.5, 1.0), 1.5).Shape();
}

TopoDS_Shape torus() {
  // Leaning axis, so that nothing lines up with the coordinate axes by chance.
  return BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0.2, 0.1, 1.0)), 2.0, 0.6).Shape();
}

TopoDS_Shape ellipticalPrism() {
  const gp_Elips ellipse(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 2.0, 1.0);
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse));
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire), gp_Vec(0, 0, 1.5)).Shape();
}

const std::vector<NormalCase> kCases = {
    {"PlateWithHoleCounterboreAndBoss",
     [] {
       return builtInCm(PartBuilder()
                            .plate(60, 40, 10)
                            .throughHole(15, 20, 6)
                            .counterbore(30, 20, 11, 4, 6.6)
                            .boss(48, 20, 10, 5));
     },
     {GeomAbs_Plane, GeomAbs_Cylinder},
     // On the hole's, the counterbore's and the boss's axes.
     {gp_Pnt(1.5, 2.0, 0.5), gp_Pnt(3.0, 2.0, 0.8), gp_Pnt(4.8, 2.0, 1.2)}},
    {"TiltedHole",
     [] { return builtInCm(PartBuilder().plate(40, 40, 10).tiltedHole(20, 20, 8, 25)); },
     {GeomAbs_Plane, GeomAbs_Cylinder},
     {gp_Pnt(2.0, 2.0, 0.5)}},
    {"MirroredPlateWithHoleAndBoss",
     [] {
       return mirrored(
           builtInCm(PartBuilder().plate(60, 40, 10).throughHole(15, 20, 6).boss(45, 20, 10, 5)));
     },
     {GeomAbs_Plane, GeomAbs_Cylinder},
     {gp_Pnt(0.6 - 1.5, 2.0, 0.5)}},
    {"Cone",
     cone,
     {GeomAbs_Cone},
     {gp_Pnt(0, 0, 4.0), gp_Pnt(0, 0, 1.0), gp_Pnt(0, 0, 6.0), gp_Pnt(0.5, 0, 5.0),
      gp_Pnt(0.7, 0.2, 5.5), gp_Pnt(1.0, 0, 4.2), gp_Pnt(0.2, 0, 3.0), gp_Pnt(-0.3, 0.4, 4.1)}},
    {"PointedCone", pointedCone, {GeomAbs_Cone}, {gp_Pnt(0, 0, 2.0), gp_Pnt(0, 0, 0.5)}},
    {"MirroredCone",
     [] { return mirrored(cone()); },
     {GeomAbs_Cone},
     {gp_Pnt(0.6, 0, 4.0), gp_Pnt(0.1, 0, 5.0), gp_Pnt(0.6, 0.9, 4.3)}},
    {"ConicalCavity", [] { return cavity(cone()); }, {GeomAbs_Cone}, {gp_Pnt(0, 0, 4.0)}},
    {"Sphere", sphere, {GeomAbs_Sphere}, {gp_Pnt(0.5, -0.5, 1.0), gp_Pnt(0.5, -0.5, 2.5)}},
    {"MirroredSphere", [] { return mirrored(sphere()); }, {GeomAbs_Sphere}, {}},
    {"SphericalCavity",
     [] { return cavity(sphere()); },
     {GeomAbs_Sphere},
     {gp_Pnt(0.5, -0.5, 1.0)}},
    {"Torus", torus, {GeomAbs_Torus}, {gp_Pnt(0, 0, 0), gp_Pnt(0.2, 0.1, 1.0)}},
    {"MirroredTorus", [] { return mirrored(torus()); }, {GeomAbs_Torus}, {gp_Pnt(0.6, 0, 0)}},
    {"ToroidalCavity", [] { return cavity(torus()); }, {GeomAbs_Torus}, {}},
    {"EllipticalPrism", ellipticalPrism, {GeomAbs_SurfaceOfExtrusion}, {}},
};

class SurfaceNormals : public testing::TestWithParam<NormalCase> {};

TEST_P(SurfaceNormals, AgreeWithTheProjectionOnEveryFace) {
  const NormalCase& param = GetParam();
  const TopoDS_Shape shape = param.shapeInCm();
  const Ptr<BRepBody> body = host::occt::makeBody(shape, param.name);
  // The body lists its faces in the shape's exploration order.
  TopTools_IndexedMapOfShape faceMap;
  TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
  ASSERT_EQ(static_cast<std::size_t>(faceMap.Extent()), body->faces().count());

  std::set<GeomAbs_SurfaceType> kinds;
  for (int i = 1; i <= faceMap.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(faceMap(i));
    kinds.insert(BRepAdaptor_Surface(face, false).GetType());
    const Ptr<BRepFace> hostFace = body->faces().item(static_cast<std::size_t>(i - 1));

    std::vector<gp_Pnt> points = samplesOf(face);
    points.insert(points.end(), param.special.begin(), param.special.end());
    for (const gp_Pnt& point : points) {
      SCOPED_TRACE(testing::Message() << "face " << i << " at (" << point.X() << ", " << point.Y()
                                      << ", " << point.Z() << ")");
      const std::optional<gp_Dir> expected = projectedNormal(face, point);
      host::core::Vector3D normal;
      const bool found =
          hostFace->evaluator()->getNormalAtPoint({point.X(), point.Y(), point.Z()}, normal);
      ASSERT_EQ(found, expected.has_value());
      if (found) {
        EXPECT_NEAR(normal.x(), expected->X(), kTol);
        EXPECT_NEAR(normal.y(), expected->Y(), kTol);
        EXPECT_NEAR(normal.z(), expected->Z(), kTol);
      }
    }
  }
  for (const GeomAbs_SurfaceType kind : param.kinds) {
    EXPECT_TRUE(kinds.count(kind)) << "the part has no face of kind " << kind;
  }
}

std::string caseName(const testing::TestParamInfo<NormalCase>& tested) {
  return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(Parts, SurfaceNormals, testing::ValuesIn(kCases), caseName);

TEST(SurfaceNormals, PointOnAHoleAxisHasNoNormal) {
  const Ptr<BRepBody> body = PartBuilder().plate(40, 40, 10).throughHole(20, 20, 8).body("Plate");
  const std::vector<Ptr<BRepFace>> walls =
      facesOfType(body, host::core::SurfaceTypes::CylinderSurfaceType);
  ASSERT_EQ(walls.size(), 1u);
  host::core::Vector3D normal;
  EXPECT_FALSE(walls.front()->evaluator()->getNormalAtPoint({2.0, 2.0, 0.5}, normal));
}

}  // namespace
}  // namespace occt_test
