#include "body_check.h"

#include <algorithm>
#include <atomic>
#include <exception>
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

// Whether the edge passes its checks on the face. `curve` gets the edge's curve on the face
// where the check looked it up (not for a degenerated edge).
bool soundEdge(const TopoDS_Edge& edge, const TopoDS_Face& face, EdgeCurveOnFace& curve) {
  if (BRep_Tool::Degenerated(edge)) {
    return true;
  }
  double first = 0.0;
  double last = 0.0;
  TopLoc_Location location;
  if (BRep_Tool::Curve(edge, location, first, last).IsNull() || !BRep_Tool::SameParameter(edge) ||
      !BRep_Tool::SameRange(edge)) {
    return false;
  }
  curve.curve = BRep_Tool::CurveOnSurface(edge, face, curve.first, curve.last);
  curve.reversed = edge.Orientation() == TopAbs_REVERSED;
  if (curve.curve.IsNull()) {
    return false;
  }
  double tolerance1 = 0.0;
  double tolerance2 = 0.0;
  return !ShapeAnalysis_Edge().CheckVertexTolerance(edge, face, tolerance1, tolerance2);
}

// Whether the wire passes its checks on the face. `curves` gets its edges' curves on the face
// in the wire's order when the wire passes and the checks looked up every one of them.
bool soundWire(const TopoDS_Wire& wire, const TopoDS_Face& face, double precision,
               std::optional<std::vector<EdgeCurveOnFace>>& curves) {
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
  std::vector<EdgeCurveOnFace> looked;
  bool everyCurve = true;
  for (TopoDS_Iterator edge(wire); edge.More(); edge.Next()) {
    EdgeCurveOnFace curve;
    if (!soundEdge(TopoDS::Edge(edge.Value()), face, curve)) {
      return false;
    }
    everyCurve = everyCurve && !curve.curve.IsNull();
    looked.push_back(std::move(curve));
  }
  if (everyCurve) {
    curves = std::move(looked);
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

// Below this many wires the checks run on the calling thread: measured in a fresh import
// process, workers (their start and the contention between them) cost as much as they save up
// to about a plate with 200 holes, and less from there.
constexpr std::size_t WIRES_FOR_WORKERS = 768;
// A face's wires are checked in runs of at most this many, so that the few faces with many
// wires (a drilled plate's top and bottom) are shared out too.
constexpr std::size_t WIRES_PER_TASK = 64;

// The wires of one face, from `firstWire` up to `endWire`: a share of the work.
struct WireRun {
  std::size_t face;
  std::size_t firstWire;
  std::size_t endWire;
};

// The runs, the faces with the most wires first, as they take longest.
std::vector<WireRun> wireRuns(const std::vector<FaceToCheck>& faces) {
  std::vector<std::size_t> order(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&faces](std::size_t a, std::size_t b) {
    return faces[a].wires.size() > faces[b].wires.size();
  });
  std::vector<WireRun> runs;
  for (const std::size_t face : order) {
    const std::size_t wires = faces[face].wires.size();
    for (std::size_t first = 0; first < wires; first += WIRES_PER_TASK) {
      runs.push_back({face, first, std::min(wires, first + WIRES_PER_TASK)});
    }
  }
  return runs;
}

// The faces' own checks: each wire's, then, for the faces whose wires all pass, whether the
// wires run the right way round. Faces are judged as a check of one face after another would
// judge them: a face's first failing wire makes it broken (later outcomes of that face do not
// count), and a check that throws before anything failed on its face makes the whole solid
// unhealable face by face. The wires are checked in runs, all in one go on the workers; the
// run that finishes a face's wires goes on with that face's orientation, so no thread waits
// for the others between the two.
void checkFaces(const std::vector<FaceToCheck>& faces, double precision, SolidDefects& defects) {
  std::vector<std::size_t> firstWireOf(faces.size());
  std::size_t wireCount = 0;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    firstWireOf[i] = wireCount;
    wireCount += faces[i].wires.size();
  }
  const std::vector<WireRun> runs = wireRuns(faces);
  std::vector<std::atomic<std::size_t>> runsLeft(faces.size());
  for (const WireRun& run : runs) {
    runsLeft[run.face].fetch_add(1, std::memory_order_relaxed);
  }
  std::vector<Outcome> wireOutcomes(wireCount, Outcome::Pass);
  std::vector<std::vector<WireAhead>> ahead(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    ahead[i].resize(faces[i].wires.size());
  }
  std::vector<Outcome> faceOutcomes(faces.size(), Outcome::Pass);
  const auto checkRun = [&](std::size_t index) {
    const WireRun& run = runs[index];
    const FaceToCheck& face = faces[run.face];
    Outcome* outcomes = wireOutcomes.data() + firstWireOf[run.face];
    for (std::size_t w = run.firstWire; w < run.endWire; ++w) {
      std::optional<std::vector<EdgeCurveOnFace>> curves;
      outcomes[w] =
          outcomeOf([&] { return soundWire(face.wires[w], face.forward, precision, curves); });
      // What the face's orientation check needs of a sound wire is worked out here, beside
      // the wire's own check and with the curves that check looked up.
      if (outcomes[w] == Outcome::Pass) {
        try {
          ahead[run.face][w].wire = wireOnFace(face.forward, face.wires[w], std::move(curves));
        } catch (const Standard_Failure&) {
          ahead[run.face][w].failure = std::current_exception();
        }
      }
    }
    // The last run of a face to finish sees every other run's outcomes (acquire-release).
    if (runsLeft[run.face].fetch_sub(1, std::memory_order_acq_rel) != 1) {
      return;
    }
    Outcome& faceOutcome = faceOutcomes[run.face];
    for (std::size_t w = 0; w < face.wires.size() && faceOutcome == Outcome::Pass; ++w) {
      faceOutcome = outcomes[w];
    }
    if (faceOutcome == Outcome::Pass) {
      faceOutcome = outcomeOf([&] { return wiresRunTheRightWay(face.face, ahead[run.face]); });
    }
  };
  const unsigned workers = wireCount >= WIRES_FOR_WORKERS ? defaultWorkerCount() : 1u;
  runOnWorkers(runs.size(), checkRun, workers);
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
