#include "host/occt/flat_faces.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace host::occt {

namespace {

// A plane whose normal leans less than about 1.4e-6 rad from Z is flat: under 0.002 mm of height
// over a metre.
constexpr double kFlatCosine = 1.0 - 1e-12;
// A face whose normal leans this little from the XY plane shows no area from above worth a ray.
constexpr double kEdgeOnCosine = 1e-6;
// Curves the deflection sampler cannot follow are cut into this many straight pieces.
constexpr int kFallbackPieces = 256;
// A circle is never cut into more pieces than this, whatever its radius and the deflection.
constexpr int kMostArcPieces = 1 << 16;

// The points of a circular edge in the XY plane: its ends, and between them the corners of one
// polygon per circle, at fixed angles from the X axis. Coaxial circles of one radius at other
// heights (a hole's floor and its rim) then give the same polygon whatever their seams, and a ray
// near the wall meets both faces or neither.
std::vector<gp_Pnt> pointsAlongArc(const BRepAdaptor_Curve& curve, double deflection) {
  const double first = curve.FirstParameter();
  const double last = curve.LastParameter();
  const gp_Circ circle = curve.Circle();
  const double radius = circle.Radius();
  // The sagitta of a chord over `step` radians is radius * (1 - cos(step / 2)).
  const double widest = 2.0 * std::acos(std::max(-1.0, 1.0 - deflection / radius));
  const double corners = widest > 0.0 ? std::ceil(2.0 * std::numbers::pi / widest) : 4.0;
  const int count = static_cast<int>(std::clamp(corners, 4.0, double{kMostArcPieces}));
  const double step = 2.0 * std::numbers::pi / count;
  const gp_Pnt centre = circle.Location();
  const gp_Pnt start = curve.Value(first);
  const double from = std::atan2(start.Y() - centre.Y(), start.X() - centre.X());
  const double turn = circle.Axis().Direction().Z() > 0.0 ? 1.0 : -1.0;  // XY sense of the curve
  const double sweep = std::min(last - first, 2.0 * std::numbers::pi);
  constexpr double kApart = 1e-9;  // rad: a corner this near an end is the end
  std::vector<gp_Pnt> points{start};
  // Corners k * step strictly inside the arc, in the order the curve runs.
  const double firstCorner =
      turn > 0.0 ? std::floor(from / step + kApart) + 1.0 : std::ceil(from / step - kApart) - 1.0;
  for (double k = firstCorner;; k += turn) {
    const double angle = k * step;
    if ((angle - from) * turn >= sweep - kApart) {
      break;
    }
    points.emplace_back(centre.X() + radius * std::cos(angle),
                        centre.Y() + radius * std::sin(angle), start.Z());
  }
  points.push_back(curve.Value(last));
  return points;
}

std::vector<gp_Pnt> pointsAlong(const BRepAdaptor_Curve& curve, double deflection) {
  const double first = curve.FirstParameter();
  const double last = curve.LastParameter();
  std::vector<gp_Pnt> points;
  if (!std::isfinite(first) || !std::isfinite(last) || last <= first) {
    return points;
  }
  switch (curve.GetType()) {
    case GeomAbs_Line:
      points = {curve.Value(first), curve.Value(last)};
      return points;
    case GeomAbs_Circle:
      if (std::abs(curve.Circle().Axis().Direction().Z()) >= kFlatCosine) {
        return pointsAlongArc(curve, deflection);
      }
      break;
    default:
      break;
  }
  const GCPnts_QuasiUniformDeflection sampler(curve, deflection, first, last);
  if (sampler.IsDone() && sampler.NbPoints() >= 2) {
    for (int k = 1; k <= sampler.NbPoints(); ++k) {
      points.push_back(sampler.Value(k));
    }
    return points;
  }
  for (int k = 0; k <= kFallbackPieces; ++k) {
    points.push_back(curve.Value(first + (last - first) * k / kFallbackPieces));
  }
  return points;
}

// The ends of an edge's points moved onto its vertices, which the neighbouring edges share: the
// loops then close exactly, whatever the curves' gaps within their tolerance.
void snapToVertices(const TopoDS_Edge& edge, std::vector<gp_Pnt>& points) {
  TopoDS_Vertex start;
  TopoDS_Vertex end;
  TopExp::Vertices(edge, start, end);
  if (start.IsNull() || end.IsNull() || points.size() < 2) {
    return;
  }
  const gp_Pnt a = BRep_Tool::Pnt(start);
  const gp_Pnt b = BRep_Tool::Pnt(end);
  const bool inOrder = points.front().Distance(a) + points.back().Distance(b) <=
                       points.front().Distance(b) + points.back().Distance(a);
  points.front() = inOrder ? a : b;
  points.back() = inOrder ? b : a;
}

FaceView viewOf(const BRepAdaptor_Surface& surface) {
  switch (surface.GetType()) {
    case GeomAbs_Plane: {
      const double z = std::abs(surface.Plane().Axis().Direction().Z());
      if (z >= kFlatCosine) {
        return FaceView::Flat;
      }
      return z <= kEdgeOnCosine ? FaceView::EdgeOn : FaceView::Surface;
    }
    case GeomAbs_Cylinder:
      return std::abs(surface.Cylinder().Axis().Direction().Z()) >= kFlatCosine ? FaceView::EdgeOn
                                                                                : FaceView::Surface;
    default:
      return FaceView::Surface;
  }
}

FlatOutline outlineOf(const TopoDS_Face& face, std::uint32_t body, double deflection) {
  FlatOutline outline;
  outline.body = body;
  outline.minX = outline.minY = std::numeric_limits<double>::infinity();
  outline.maxX = outline.maxY = -std::numeric_limits<double>::infinity();
  // Every edge of every wire: parity inside the face needs no loop order nor orientation, and a
  // seam met twice cancels itself.
  for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    if (BRep_Tool::Degenerated(edge)) {
      continue;
    }
    const std::vector<gp_Pnt> points = pointsAlongEdge(edge, deflection);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      outline.segments.insert(outline.segments.end(),
                              {points[k].X(), points[k].Y(), points[k + 1].X(), points[k + 1].Y()});
    }
    for (const gp_Pnt& p : points) {
      outline.minX = std::min(outline.minX, p.X());
      outline.maxX = std::max(outline.maxX, p.X());
      outline.minY = std::min(outline.minY, p.Y());
      outline.maxY = std::max(outline.maxY, p.Y());
    }
  }
  if (outline.segments.empty()) {
    return outline;
  }
  // The plane's height under the middle of the face: exact for a plane along Z, and the mean
  // height for one that leans within kFlatCosine.
  const gp_Pln plane = BRepAdaptor_Surface(face, false).Plane();
  const gp_Pnt origin = plane.Location();
  const gp_Dir normal = plane.Axis().Direction();
  const double midX = (outline.minX + outline.maxX) / 2.0;
  const double midY = (outline.minY + outline.maxY) / 2.0;
  outline.z = origin.Z() -
              (normal.X() * (midX - origin.X()) + normal.Y() * (midY - origin.Y())) / normal.Z();
  return outline;
}

}  // namespace

std::vector<gp_Pnt> pointsAlongEdge(const TopoDS_Edge& edge, double deflection) {
  std::vector<gp_Pnt> points = pointsAlong(BRepAdaptor_Curve(edge), deflection);
  snapToVertices(edge, points);
  return points;
}

FaceView faceViewOf(const TopoDS_Face& face) {
  try {
    return viewOf(BRepAdaptor_Surface(face, false));
  } catch (const Standard_Failure&) {
    return FaceView::Surface;
  }
}

std::optional<FlatOutline> flatOutlineOf(const TopoDS_Face& face, std::uint32_t body,
                                         double deflection) {
  try {
    FlatOutline outline = outlineOf(face, body, deflection);
    const bool finite = std::all_of(outline.segments.begin(), outline.segments.end(),
                                    [](double v) { return std::isfinite(v); });
    if (finite && std::isfinite(outline.z)) {
      return outline;
    }
  } catch (const Standard_Failure&) {
    // falls through: the face is meshed instead
  }
  return std::nullopt;
}

FlatRows scanRows(const FlatOutline& outline, double originY, double cell, int rows) {
  FlatRows scanned;
  scanned.z = outline.z;
  scanned.body = outline.body;
  auto rowY = [&](int row) { return originY + (row + 0.5) * cell; };
  const int first =
      std::max(0, static_cast<int>(std::floor((outline.minY - originY) / cell - 0.5)));
  const int last =
      std::min(rows - 1, static_cast<int>(std::ceil((outline.maxY - originY) / cell - 0.5)));
  scanned.firstRow = first;
  scanned.offsets.assign(1, 0);
  if (outline.segments.empty() || first > last) {
    return scanned;
  }
  const int count = last - first + 1;
  scanned.offsets.assign(static_cast<std::size_t>(count) + 1, 0);
  // A segment crosses row y when exactly one of its ends lies at or below y: an end shared by
  // two segments is counted once, and a horizontal segment never.
  auto rowsOf = [&](std::size_t segment, auto&& visit) {
    const double* p = &outline.segments[segment * 4];
    const double lo = std::min(p[1], p[3]);
    const double hi = std::max(p[1], p[3]);
    const int from = std::max(first, static_cast<int>(std::floor((lo - originY) / cell - 0.5)));
    const int to = std::min(last, static_cast<int>(std::ceil((hi - originY) / cell - 0.5)));
    for (int row = from; row <= to; ++row) {
      const double y = rowY(row);
      if ((p[1] <= y) != (p[3] <= y)) {
        visit(row, p[0] + (y - p[1]) * (p[2] - p[0]) / (p[3] - p[1]));
      }
    }
  };
  const std::size_t segmentCount = outline.segments.size() / 4;
  for (std::size_t s = 0; s < segmentCount; ++s) {
    rowsOf(s, [&](int row, double) { ++scanned.offsets[row - first + 1]; });
  }
  for (int k = 0; k < count; ++k) {
    scanned.offsets[k + 1] += scanned.offsets[k];
  }
  scanned.xs.resize(scanned.offsets.back());
  std::vector<std::uint32_t> next(scanned.offsets.begin(), scanned.offsets.end() - 1);
  for (std::size_t s = 0; s < segmentCount; ++s) {
    rowsOf(s, [&](int row, double x) { scanned.xs[next[row - first]++] = x; });
  }
  for (int k = 0; k < count; ++k) {
    std::sort(scanned.xs.begin() + scanned.offsets[k], scanned.xs.begin() + scanned.offsets[k + 1]);
  }
  return scanned;
}

}  // namespace host::occt
