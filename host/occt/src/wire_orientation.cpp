#include "wire_orientation.h"

#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>

namespace host::occt {

namespace {

using EdgeCurve = EdgeCurveOnFace;
using Wire = WireOnFace;

// A face on the same surface bounded by `wire` alone, for classifying against that wire.
TopoDS_Face faceOfWire(const TopoDS_Face& face, const TopoDS_Wire& wire) {
  TopoDS_Face single = TopoDS::Face(face.EmptyCopied());
  single.Orientation(TopAbs_FORWARD);
  BRep_Builder().Add(single, wire);
  return single;
}

// The curves of the wire's edges on the face, in the wire's order, or nothing when an edge has
// none.
std::optional<std::vector<EdgeCurve>> curvesOf(const TopoDS_Face& face, const TopoDS_Wire& wire) {
  std::vector<EdgeCurve> curves;
  for (TopoDS_Iterator edges(wire); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Value());
    EdgeCurve curve;
    curve.curve = BRep_Tool::CurveOnSurface(edge, face, curve.first, curve.last);
    if (curve.curve.IsNull()) {
      return std::nullopt;
    }
    curve.reversed = edge.Orientation() == TopAbs_REVERSED;
    curves.push_back(std::move(curve));
  }
  return curves;
}

// The wire's box in the face's parameters.
Bnd_Box2d parameterBox(const std::vector<EdgeCurve>& curves) {
  Bnd_Box2d box;
  for (const EdgeCurve& curve : curves) {
    BndLib_Add2dCurve::Add(Geom2dAdaptor_Curve(curve.curve, curve.first, curve.last),
                           Precision::Confusion(), box);
  }
  return box;
}

std::optional<gp_Pnt2d> pointOn(const std::vector<EdgeCurve>& curves) {
  if (curves.empty()) {
    return std::nullopt;
  }
  const EdgeCurve& curve = curves.front();
  return curve.curve->Value((curve.first + curve.last) / 2.0);
}

bool boxHolds(const Bnd_Box2d& outer, const Bnd_Box2d& inner) {
  double oxMin, oyMin, oxMax, oyMax, ixMin, iyMin, ixMax, iyMax;
  outer.Get(oxMin, oyMin, oxMax, oyMax);
  inner.Get(ixMin, iyMin, ixMax, iyMax);
  return oxMin <= ixMin && oyMin <= iyMin && ixMax <= oxMax && iyMax <= oyMax;
}

// Twice the area the wire encloses in the face's parameters, signed by its sense (positive
// counter-clockwise), from its edges' curves sampled in the wire's direction. The sampled
// polygon's area has the sign of the curves' area except for wires that enclose next to
// nothing, which the caller leaves to the classifier.
double twiceSignedArea(const std::vector<EdgeCurve>& curves) {
  constexpr int SAMPLES_PER_CURVE = 32;
  double sum = 0.0;
  for (const EdgeCurve& edge : curves) {
    double first = edge.first;
    double last = edge.last;
    if (edge.reversed) {
      std::swap(first, last);
    }
    const Handle(Geom2d_Curve)& curve = edge.curve;
    const int samples = curve->IsKind(STANDARD_TYPE(Geom2d_Line)) ? 1 : SAMPLES_PER_CURVE;
    gp_Pnt2d previous = curve->Value(first);
    for (int i = 1; i <= samples; ++i) {
      const gp_Pnt2d point = curve->Value(first + (last - first) * i / samples);
      sum += previous.X() * point.Y() - point.X() * previous.Y();
      previous = point;
    }
  }
  return sum;
}

// Whether the wire runs clockwise, so that the point at infinity lies inside the region it
// bounds: from its area, or by OpenCASCADE's classifier when the area is too small to tell.
bool runsClockwise(const TopoDS_Face& face, const Wire& wire) {
  double xMin, yMin, xMax, yMax;
  wire.box.Get(xMin, yMin, xMax, yMax);
  const double boxArea = (xMax - xMin) * (yMax - yMin);
  const double area = twiceSignedArea(wire.curves);
  if (std::abs(area) > 1e-6 * boxArea && boxArea > 0.0) {
    return area < 0.0;
  }
  const BRepTopAdaptor_FClass2d classifier(faceOfWire(face, wire.wire), Precision::PConfusion());
  return classifier.PerformInfinitePoint() == TopAbs_IN;
}

// The wire with its box and sense from its edges' curves (`curves`, when known), or nothing
// when it is not a forward or reversed closed loop of edges with curves on the face.
std::optional<Wire> wireOf(const TopoDS_Face& face, const TopoDS_Wire& item,
                           std::optional<std::vector<EdgeCurve>> curves) {
  if (item.Orientation() != TopAbs_FORWARD && item.Orientation() != TopAbs_REVERSED) {
    return std::nullopt;
  }
  Wire wire{item, {}, {}, false};
  if (!curves) {
    curves = curvesOf(face, wire.wire);
  }
  if (!curves) {
    return std::nullopt;
  }
  wire.curves = std::move(*curves);
  wire.box = parameterBox(wire.curves);
  if (wire.box.IsVoid()) {
    return std::nullopt;
  }
  wire.holeSense = runsClockwise(face, wire);
  return wire;
}

// The face's wires, each with its box and sense, when every one is a closed loop of edges
// with curves on the face; nothing for faces that hold anything else (vertices, internal or
// external wires).
std::optional<std::vector<Wire>> wiresOf(const TopoDS_Face& face) {
  std::vector<Wire> wires;
  for (TopoDS_Iterator items(face, Standard_False); items.More(); items.Next()) {
    const TopoDS_Shape& item = items.Value();
    if (item.ShapeType() != TopAbs_WIRE) {
      return std::nullopt;
    }
    std::optional<Wire> wire = wireOf(face, TopoDS::Wire(item), std::nullopt);
    if (!wire) {
      return std::nullopt;
    }
    wires.push_back(std::move(*wire));
  }
  return wires;
}

// The same from the wires worked out ahead: the first wire that was not worked out decides, as
// it would have stopped wiresOf.
std::optional<std::vector<Wire>> wiresOf(const std::vector<WireAhead>& ahead) {
  std::vector<Wire> wires;
  for (const WireAhead& wire : ahead) {
    if (wire.failure) {
      std::rethrow_exception(wire.failure);
    }
    if (!wire.wire) {
      return std::nullopt;
    }
    wires.push_back(*wire.wire);
  }
  return wires;
}

// The index of the wire whose box holds every other box, when there is one.
std::optional<std::size_t> outerWireOf(const std::vector<Wire>& wires) {
  std::size_t outer = 0;
  double largest = -1.0;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    double xMin, yMin, xMax, yMax;
    wires[i].box.Get(xMin, yMin, xMax, yMax);
    const double area = (xMax - xMin) * (yMax - yMin);
    if (area > largest) {
      largest = area;
      outer = i;
    }
  }
  for (std::size_t i = 0; i < wires.size(); ++i) {
    if (i != outer && !boxHolds(wires[outer].box, wires[i].box)) {
      return std::nullopt;
    }
  }
  return outer;
}

// The face with the outer wire counter-clockwise and the others clockwise, or nothing when the
// wires are not one outer wire around holes that lie inside it. `face` is forward.
// With `build` false, only `changed` is worked out and the face itself comes back.
std::optional<TopoDS_Face> orientedLinearly(const TopoDS_Face& face,
                                            const std::optional<std::vector<Wire>>& wires,
                                            bool& changed, bool build = true) {
  if (!wires || wires->size() < 2) {
    return std::nullopt;
  }
  const std::optional<std::size_t> outer = outerWireOf(*wires);
  if (!outer) {
    return std::nullopt;
  }
  const Wire& outerWire = (*wires)[*outer];
  const BRepTopAdaptor_FClass2d insideOuter(faceOfWire(face, outerWire.wire),
                                            Precision::PConfusion());
  const TopAbs_State outside = insideOuter.PerformInfinitePoint();
  changed = false;
  std::vector<TopoDS_Wire> oriented;
  oriented.reserve(wires->size());
  for (std::size_t i = 0; i < wires->size(); ++i) {
    const Wire& wire = (*wires)[i];
    const bool isOuter = i == *outer;
    if (!isOuter) {
      const std::optional<gp_Pnt2d> point = pointOn(wire.curves);
      if (!point) {
        return std::nullopt;
      }
      const TopAbs_State state = insideOuter.Perform(*point, Standard_False);
      if (state == outside || state == TopAbs_ON || state == TopAbs_UNKNOWN) {
        return std::nullopt;  // a wire beside or across the outer one: not a plain hole
      }
    }
    // The outer wire must leave the point at infinity outside, a hole must hold it inside.
    if (wire.holeSense == isOuter && !build) {
      changed = true;
    } else if (wire.holeSense == isOuter) {
      Handle(ShapeExtend_WireData) reversed = new ShapeExtend_WireData(wire.wire);
      reversed->Reverse(face);
      oriented.push_back(reversed->Wire());
      changed = true;
    } else {
      oriented.push_back(wire.wire);
    }
  }
  if (!changed) {
    return face;
  }
  TopoDS_Face rebuilt = TopoDS::Face(face.EmptyCopied());
  rebuilt.Orientation(TopAbs_FORWARD);
  BRep_Builder builder;
  for (const TopoDS_Wire& wire : oriented) {
    builder.Add(rebuilt, wire);
  }
  BRepTools::Update(rebuilt);
  return rebuilt;
}

bool onClosedSurface(const TopoDS_Face& face) {
  const Handle(ShapeAnalysis_Surface) surface = new ShapeAnalysis_Surface(BRep_Tool::Surface(face));
  return surface->IsUClosed() || surface->IsVClosed();
}

int wireCount(const TopoDS_Face& face) {
  int wires = 0;
  for (TopoDS_Iterator items(face, Standard_False); items.More(); items.Next()) {
    wires += items.Value().ShapeType() == TopAbs_WIRE ? 1 : 0;
  }
  return wires;
}

// OpenCASCADE's own check on one face, followed by its split of a face that turned out to
// carry several outer wires, as its face repair does.
void orientAsOpenCascade(const TopoDS_Face& face, const Handle(ShapeBuild_ReShape) & context,
                         double precision) {
  ShapeFix_Face fix;
  fix.SetContext(context);
  fix.SetPrecision(precision);
  fix.Init(face);
  TopTools_DataMapOfShapeListOfShape outerWires;
  if (fix.FixOrientation(outerWires) && outerWires.Extent() > 1) {
    fix.FixSplitFace(outerWires);
  }
}

// Whether each curve of the wire ends where the next one (and the last where the first) starts,
// in the face's parameters: only then does the wire's area give its sense.
bool closedInParameters(const Wire& wire) {
  const double reach =
      Precision::PConfusion() + 1e-6 * std::sqrt(wire.box.IsVoid() ? 0.0 : wire.box.SquareExtent());
  const std::vector<EdgeCurve>& curves = wire.curves;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const EdgeCurve& edge = curves[i];
    const EdgeCurve& next = curves[(i + 1) % curves.size()];
    const gp_Pnt2d end = edge.curve->Value(edge.reversed ? edge.first : edge.last);
    const gp_Pnt2d start = next.curve->Value(next.reversed ? next.last : next.first);
    if (end.Distance(start) > reach) {
      return false;
    }
  }
  return true;
}

// The check of wiresRunTheRightWay, with the face's wires from `wires` when it needs them.
template <class Wires>
bool rightWayRound(const TopoDS_Face& face, const Wires& wires) {
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  const int count = wireCount(forward);
  if (count == 1) {
    // A face's only wire runs counter-clockwise. Its area tells, where the wire closes in the
    // parameters (also across a seam, which it runs along both ways); building the classifier
    // for it samples every edge again and was most of the check of a drilled plate's walls.
    const std::optional<std::vector<Wire>> only = wires(forward);
    if (only && only->size() == 1 && closedInParameters(only->front())) {
      return !only->front().holeSense;
    }
  }
  if (count >= 2 && !onClosedSurface(forward)) {
    bool changed = false;
    if (orientedLinearly(forward, wires(forward), changed, /*build=*/false)) {
      return !changed;
    }
  }
  // Bounded the right way, the face leaves the point at infinity outside.
  const BRepTopAdaptor_FClass2d classifier(forward, Precision::PConfusion());
  return classifier.PerformInfinitePoint() == TopAbs_OUT;
}

}  // namespace

std::optional<WireOnFace> wireOnFace(const TopoDS_Face& forward, const TopoDS_Wire& wire,
                                     std::optional<std::vector<EdgeCurveOnFace>> curves) {
  return wireOf(forward, wire, std::move(curves));
}

bool wiresRunTheRightWay(const TopoDS_Face& face) {
  return rightWayRound(face, [](const TopoDS_Face& forward) { return wiresOf(forward); });
}

bool wiresRunTheRightWay(const TopoDS_Face& face, const std::vector<WireAhead>& ahead) {
  return rightWayRound(face, [&ahead](const TopoDS_Face&) { return wiresOf(ahead); });
}

TopoDS_Shape orientWires(const TopoDS_Shape& shape, const Handle(ShapeBuild_ReShape) & context,
                         double precision) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    if (wireCount(face) >= 2 && !onClosedSurface(face)) {
      const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
      bool changed = false;
      if (const std::optional<TopoDS_Face> oriented =
              orientedLinearly(forward, wiresOf(forward), changed)) {
        if (changed) {
          context->Replace(face, oriented->Oriented(face.Orientation()));
        }
        continue;
      }
    }
    orientAsOpenCascade(face, context, precision);
  }
  return context->Apply(shape);
}

}  // namespace host::occt
