#include "body_check.h"

#include <vector>

#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include "wire_orientation.h"

namespace host::occt {

namespace {

bool soundEdge(const TopoDS_Edge& edge, const TopoDS_Face& face) {
  if (BRep_Tool::Degenerated(edge)) {
    return true;
  }
  double first = 0.0;
  double last = 0.0;
  TopLoc_Location location;
  if (BRep_Tool::Curve(edge, location, first, last).IsNull() || !BRep_Tool::SameParameter(edge) ||
      !BRep_Tool::SameRange(edge) || BRep_Tool::CurveOnSurface(edge, face, first, last).IsNull()) {
    return false;
  }
  double tolerance1 = 0.0;
  double tolerance2 = 0.0;
  return !ShapeAnalysis_Edge().CheckVertexTolerance(edge, face, tolerance1, tolerance2);
}

bool soundWire(const TopoDS_Wire& wire, const TopoDS_Face& face, double precision) {
  ShapeAnalysis_Wire analysis(wire, face, precision);
  // On a closed surface the analysis takes the jump across the seam for a gap in the face's
  // parameters; its 2D gaps are left to the 3D checks there.
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  const bool seamed = surface->IsUClosed() || surface->IsVClosed();
  // Each edge meeting the one before it at a shared vertex, and the last the first, is what
  // healing's reordering would establish: the order needs no check of its own.
  if (analysis.NbEdges() == 0 || analysis.CheckConnected(precision) ||
      analysis.CheckSmall(precision) || analysis.CheckDegenerated() ||
      (!seamed && analysis.CheckLacking()) || analysis.CheckClosed(precision)) {
    return false;
  }
  for (TopoDS_Iterator edge(wire); edge.More(); edge.Next()) {
    if (!soundEdge(TopoDS::Edge(edge.Value()), face)) {
      return false;
    }
  }
  return true;
}

enum class FaceState { Sound, Broken, Unhealable };

// `face` as the solid holds it.
FaceState stateOf(const TopoDS_Face& face, double precision) {
  // The analysis reads a face's wires as they bound it forward, as healing does.
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  if (BRep_Tool::Surface(forward).IsNull()) {
    return FaceState::Unhealable;
  }
  bool bounded = false;
  bool broken = false;
  for (TopoDS_Iterator wire(forward); wire.More(); wire.Next()) {
    if (wire.Value().ShapeType() != TopAbs_WIRE) {
      return FaceState::Unhealable;
    }
    broken = broken || !soundWire(TopoDS::Wire(wire.Value()), forward, precision);
    bounded = true;
  }
  if (!bounded) {
    return FaceState::Unhealable;
  }
  return broken || !wiresRunTheRightWay(face) ? FaceState::Broken : FaceState::Sound;
}

// Each edge bounds the shell once forward and once reversed (two faces, or a seam's one face
// both ways): the shell is closed and its faces agree on their orientation.
bool closedAndConsistent(const TopoDS_Shape& solid) {
  TopTools_IndexedMapOfShape edges;
  std::vector<int> forward;
  std::vector<int> reversed;
  for (TopExp_Explorer faces(solid, TopAbs_FACE); faces.More(); faces.Next()) {
    for (TopExp_Explorer uses(faces.Current(), TopAbs_EDGE); uses.More(); uses.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(uses.Current());
      if (BRep_Tool::Degenerated(edge)) {
        continue;
      }
      const auto index = static_cast<std::size_t>(edges.Add(edge));
      if (index > forward.size()) {
        forward.push_back(0);
        reversed.push_back(0);
      }
      ++(edge.Orientation() == TopAbs_REVERSED ? reversed : forward)[index - 1];
    }
  }
  for (std::size_t i = 0; i < forward.size(); ++i) {
    if (forward[i] != 1 || reversed[i] != 1) {
      return false;
    }
  }
  return true;
}

bool notInsideOut(const TopoDS_Shape& solid, double precision) {
  BRepClass3d_SolidClassifier classifier(solid);
  classifier.PerformInfinitePoint(precision);
  return classifier.State() == TopAbs_OUT;
}

}  // namespace

SolidDefects findDefects(const TopoDS_Shape& shape, double precision) {
  SolidDefects defects;
  if (shape.IsNull() || shape.ShapeType() != TopAbs_SOLID) {
    defects.wholeSolid = true;
    return defects;
  }
  try {
    std::size_t index = 0;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next(), ++index) {
      switch (stateOf(TopoDS::Face(face.Current()), precision)) {
        case FaceState::Sound:
          break;
        case FaceState::Broken:
          defects.brokenFaces.push_back(index);
          break;
        case FaceState::Unhealable:
          defects.wholeSolid = true;
          return defects;
      }
    }
    defects.wholeSolid = index == 0 || !closedAndConsistent(shape) ||
                         (defects.brokenFaces.empty() && !notInsideOut(shape, precision));
  } catch (const Standard_Failure&) {
    defects.wholeSolid = true;
  }
  return defects;
}

bool isSoundSolid(const TopoDS_Shape& shape, double precision) {
  return findDefects(shape, precision).sound();
}

}  // namespace host::occt
