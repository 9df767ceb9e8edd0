#include "host/occt/plan_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>
#include <utility>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include "conversions.h"
#include "host/occt/brep.h"

namespace host::occt {

namespace {

constexpr double kMmPerCm = 10.0;
// Curves turn by at most this much between two polyline points (radians), so small holes stay
// round in the drawing.
constexpr double kAngularDeflection = 0.2;

// Every edge of `shape` as a polyline of its X and Y (cm in, mm out); Z is dropped, which is the
// projection along Z for the edges of the placed part and the identity for HLR's flat result.
void addEdges(const TopoDS_Shape& shape, double chordCm, std::vector<PlanPolyline>& out) {
  if (shape.IsNull()) {
    return;
  }
  for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    if (BRep_Tool::Degenerated(edge)) {
      continue;
    }
    const BRepAdaptor_Curve curve(edge);
    const GCPnts_TangentialDeflection points(curve, kAngularDeflection, chordCm);
    if (points.NbPoints() < 2) {
      continue;
    }
    PlanPolyline line;
    line.reserve(static_cast<std::size_t>(points.NbPoints()));
    for (int i = 1; i <= points.NbPoints(); ++i) {
      const gp_Pnt p = points.Value(i);
      line.push_back({p.X() * kMmPerCm, p.Y() * kMmPerCm});
    }
    // A vertical edge seen from above is a point, not a line.
    const PlanPoint& a = line.front();
    const PlanPoint& b = line.back();
    if (line.size() == 2 && std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9) {
      continue;
    }
    out.push_back(std::move(line));
  }
}

// A polyline by its ends and its middle on a 0.001 mm grid, the same whichever way it runs.
struct LineKey {
  long long values[6];
  bool operator==(const LineKey& other) const {
    return std::equal(std::begin(values), std::end(values), std::begin(other.values));
  }
};

struct LineKeyHash {
  std::size_t operator()(const LineKey& key) const {
    std::size_t hash = 0;
    for (const long long value : key.values) {
      hash = hash * 1000003U ^ std::hash<long long>()(value);
    }
    return hash;
  }
};

LineKey keyOf(const PlanPolyline& line) {
  const auto grid = [](double value) { return std::llround(value * 1000.0); };
  const std::size_t n = line.size();
  const PlanPoint& m0 = line[(n - 1) / 2];
  const PlanPoint& m1 = line[n / 2];
  std::pair<long long, long long> a{grid(line.front().x), grid(line.front().y)};
  std::pair<long long, long long> b{grid(line.back().x), grid(line.back().y)};
  if (b < a) {
    std::swap(a, b);
  }
  return {
      {a.first, a.second, b.first, b.second, grid((m0.x + m1.x) / 2.0), grid((m0.y + m1.y) / 2.0)}};
}

// Hidden edges that lie under visible ones (the bottom outline of a prismatic part under its top
// outline) add nothing to the drawing but its size.
void dropCovered(const std::vector<PlanPolyline>& visible, std::vector<PlanPolyline>& hidden) {
  std::unordered_set<LineKey, LineKeyHash> shown;
  shown.reserve(visible.size());
  for (const PlanPolyline& line : visible) {
    shown.insert(keyOf(line));
  }
  std::erase_if(hidden, [&](const PlanPolyline& line) { return shown.count(keyOf(line)) != 0; });
}

}  // namespace

PlanView planView(const std::vector<core::Ptr<fusion::BRepBody>>& bodies,
                  const core::Matrix3D& modelToFrame, double chordMm) {
  const gp_Trsf transform = toTrsf(modelToFrame, "planView");
  const double chordCm = chordMm / kMmPerCm;
  TopoDS_Compound placed;
  BRep_Builder builder;
  builder.MakeCompound(placed);
  bool any = false;
  for (const auto& body : bodies) {
    const TopoDS_Shape shape = shapeOf(body);
    if (shape.IsNull()) {
      continue;
    }
    builder.Add(placed, BRepBuilderAPI_Transform(shape, transform, true).Shape());
    any = true;
  }
  PlanView view;
  if (!any) {
    return view;
  }
  try {
    Handle(HLRBRep_Algo) hlr = new HLRBRep_Algo();
    hlr->Add(placed);
    // Looking down from +Z: the projection keeps X and Y as they are.
    hlr->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX())));
    hlr->Update();
    hlr->Hide();
    HLRBRep_HLRToShape result(hlr);
    addEdges(result.VCompound(), chordCm, view.visible);
    addEdges(result.OutLineVCompound(), chordCm, view.visible);
    addEdges(result.HCompound(), chordCm, view.hidden);
    addEdges(result.OutLineHCompound(), chordCm, view.hidden);
    dropCovered(view.visible, view.hidden);
  } catch (const Standard_Failure&) {
    // A drawing with hidden edges shown beats no drawing of the part at all.
    view = {};
    view.hiddenLinesRemoved = false;
    addEdges(placed, chordCm, view.visible);
  }
  return view;
}

}  // namespace host::occt
