#include "body_check.h"

#include <algorithm>
#include <optional>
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

#include "extreme_face.h"
#include "wire_orientation.h"
#include "work_pool.h"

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
  if (const std::optional<bool> insideOut = insideOutByExtremeFaces(solid)) {
    return !*insideOut;
  }
  BRepClass3d_SolidClassifier classifier(solid);
  classifier.PerformInfinitePoint(precision);
  return classifier.State() == TopAbs_OUT;
}

// Below this many faces the checks run on the calling thread: starting workers would cost more
// than they save.
constexpr std::size_t FACES_FOR_WORKERS = 32;

enum class Outcome : unsigned char { Pass, Fail, Threw };

template <class Check>
Outcome outcomeOf(const Check& check) {
  try {
    return check() ? Outcome::Pass : Outcome::Fail;
  } catch (const Standard_Failure&) {
    return Outcome::Threw;
  }
}

// One face of the solid with its wires, each face as the analysis reads it: forward.
struct FaceToCheck {
  TopoDS_Face face;     // as the solid holds it
  TopoDS_Face forward;  // its wires as they bound it forward, as healing reads them
  std::vector<TopoDS_Wire> wires;
};

// The solid's faces, or nothing when one cannot be healed face by face: it has no surface, no
// wires, or holds something else than wires.
std::optional<std::vector<FaceToCheck>> facesToCheck(const TopoDS_Shape& solid) {
  std::vector<FaceToCheck> faces;
  for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
    FaceToCheck check;
    check.face = TopoDS::Face(face.Current());
    check.forward = TopoDS::Face(check.face.Oriented(TopAbs_FORWARD));
    if (BRep_Tool::Surface(check.forward).IsNull()) {
      return std::nullopt;
    }
    for (TopoDS_Iterator wire(check.forward); wire.More(); wire.Next()) {
      if (wire.Value().ShapeType() != TopAbs_WIRE) {
        return std::nullopt;
      }
      check.wires.push_back(TopoDS::Wire(wire.Value()));
    }
    if (check.wires.empty()) {
      return std::nullopt;
    }
    faces.push_back(std::move(check));
  }
  return faces;
}

// Runs `check` on every item, on the workers when there are enough faces to share out. The
// checks only read the shape, so they may run side by side.
template <class Item, class Check>
std::vector<Outcome> outcomesOf(const std::vector<Item>& items, std::size_t faceCount,
                                const Check& check) {
  const unsigned workers = faceCount >= FACES_FOR_WORKERS ? defaultWorkerCount() : 1u;
  return mapOnWorkers<Outcome>(
      items, [&check](const Item& item) { return outcomeOf([&] { return check(item); }); },
      workers);
}

// The faces' own checks: each wire's, then, for the faces whose wires all pass, whether the
// wires run the right way round. Faces are judged as a check of one face after another would
// judge them: a face's first failing wire makes it broken (later outcomes of that face do not
// count), and a check that throws before anything failed on its face makes the whole solid
// unhealable face by face.
void checkFaces(const std::vector<FaceToCheck>& faces, double precision, SolidDefects& defects) {
  struct WireToCheck {
    const FaceToCheck* face;
    const TopoDS_Wire* wire;
  };
  std::vector<WireToCheck> wires;
  for (const FaceToCheck& face : faces) {
    for (const TopoDS_Wire& wire : face.wires) {
      wires.push_back({&face, &wire});
    }
  }
  const std::vector<Outcome> wireOutcomes =
      outcomesOf(wires, faces.size(), [precision](const WireToCheck& check) {
        return soundWire(*check.wire, check.face->forward, precision);
      });
  std::vector<Outcome> faceOutcomes(faces.size(), Outcome::Pass);
  std::vector<std::size_t> toOrient;
  std::size_t next = 0;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    for (std::size_t w = 0; w < faces[i].wires.size(); ++w, ++next) {
      if (faceOutcomes[i] == Outcome::Pass) {
        faceOutcomes[i] = wireOutcomes[next];
      }
    }
    if (faceOutcomes[i] == Outcome::Pass) {
      toOrient.push_back(i);
    }
  }
  // The faces with the most wires take longest: they start first.
  std::stable_sort(toOrient.begin(), toOrient.end(), [&faces](std::size_t a, std::size_t b) {
    return faces[a].wires.size() > faces[b].wires.size();
  });
  const std::vector<Outcome> orientOutcomes =
      outcomesOf(toOrient, faces.size(),
                 [&faces](std::size_t face) { return wiresRunTheRightWay(faces[face].face); });
  for (std::size_t i = 0; i < toOrient.size(); ++i) {
    faceOutcomes[toOrient[i]] = orientOutcomes[i];
  }
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faceOutcomes[i] == Outcome::Threw) {
      defects.wholeSolid = true;
      return;
    }
    if (faceOutcomes[i] == Outcome::Fail) {
      defects.brokenFaces.push_back(i);
    }
  }
}

}  // namespace

SolidDefects findDefects(const TopoDS_Shape& shape, double precision) {
  SolidDefects defects;
  if (shape.IsNull() || shape.ShapeType() != TopAbs_SOLID) {
    defects.wholeSolid = true;
    return defects;
  }
  try {
    const std::optional<std::vector<FaceToCheck>> faces = facesToCheck(shape);
    if (!faces || faces->empty()) {
      defects.wholeSolid = true;
      return defects;
    }
    checkFaces(*faces, precision, defects);
    defects.wholeSolid = defects.wholeSolid || !closedAndConsistent(shape) ||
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
