#include "host/cam/verify/part_grid.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "host/occt/flat_faces.h"

namespace host::cam::verify {

namespace {

using occt::FaceView;
using occt::faceViewOf;
using occt::FlatOutline;
using occt::flatOutlineOf;
using occt::scanRows;

constexpr double kNoMaterial = -std::numeric_limits<double>::infinity();
// Cell centres sit off round coordinates, so rays rarely run exactly through mesh vertices or
// along the edges of parts drawn on round numbers.
constexpr double kGridShift = 0.0137;

long long bucketKey(long long i, long long j) {
  return (i << 32) ^ (j & 0xffffffffLL);
}

// Edge function of the edge a -> b at p: positive on its left.
double edgeFunction(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Whether a point exactly on the edge a -> b of a counter-clockwise triangle belongs to it:
// the top-left rule, so that a point on an edge shared by two triangles counts once.
bool ownsEdge(double ax, double ay, double bx, double by) {
  return by < ay || (by == ay && bx < ax);
}

// Whether a counter-clockwise triangle (seen from above) meets the square tile: no edge has all
// four corners of the tile strictly outside it.
template <typename Triangle>
bool touchesTile(const Triangle& t, double x0, double y0, double size) {
  for (int k = 0; k < 3; ++k) {
    const int n = (k + 1) % 3;
    bool anyInside = false;
    for (const double cx : {x0, x0 + size}) {
      for (const double cy : {y0, y0 + size}) {
        anyInside = anyInside || edgeFunction(t.x[k], t.y[k], t.x[n], t.y[n], cx, cy) >= 0.0;
      }
    }
    if (!anyInside) {
      return false;
    }
  }
  return true;
}

void addWalls(const TopoDS_Shape& shape, std::uint32_t body, std::vector<HoleWall>& walls) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Cylinder) {
      continue;
    }
    const gp_Cylinder cylinder = surface.Cylinder();
    if (std::abs(cylinder.Axis().Direction().Z()) < 1.0 - 1e-6) {
      continue;
    }
    const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2.0;
    const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2.0;
    gp_Pnt point;
    gp_Vec normal;
    BRepGProp_Face(face).Normal(u, v, point, normal);
    const gp_Pnt axis = cylinder.Location();
    const double radialX = point.X() - axis.X();
    const double radialY = point.Y() - axis.Y();
    if (normal.X() * radialX + normal.Y() * radialY >= 0.0) {
      continue;  // faces outward: a boss or the part's own round side
    }
    Bnd_Box box;
    BRepBndLib::AddOptimal(face, box, false, false);
    if (box.IsVoid()) {
      continue;
    }
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    walls.push_back({axis.X(), axis.Y(), cylinder.Radius(), z0, z1, body});
  }
}

// The face's box from its geometry (a curved surface lies within its poles' box), the ends of
// the edges' curves included. False for a face whose geometry cannot be bounded.
bool boundsOf(const TopoDS_Face& face, double (&box)[6]) {
  try {
    Bnd_Box bounds;
    BRepBndLib::Add(face, bounds, false);
    if (bounds.IsVoid() || bounds.IsOpen()) {
      return false;
    }
    bounds.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
  } catch (const Standard_Failure&) {
    return false;
  }
  return std::all_of(std::begin(box), std::end(box), [](double v) { return std::isfinite(v); });
}

}  // namespace

PartGrid::PartGrid(const std::vector<SetupBody>& bodies, double cellSize) : cell_(cellSize) {
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  auto extend = [&](double x0, double y0, double x1, double y1) {
    minX = std::min(minX, x0);
    minY = std::min(minY, y0);
    maxX = std::max(maxX, x1);
    maxY = std::max(maxY, y1);
  };
  std::vector<FlatOutline> outlines;
  for (std::uint32_t index = 0; index < bodies.size(); ++index) {
    names_.push_back(bodies[index].name);
    if (bodies[index].shape.IsNull()) {
      continue;
    }
    addWalls(bodies[index].shape, index, walls_);
    BRep_Builder builder;
    TopoDS_Compound curved;
    builder.MakeCompound(curved);
    bool anyCurved = false;
    for (TopExp_Explorer faces(bodies[index].shape, TopAbs_FACE); faces.More(); faces.Next()) {
      const TopoDS_Face& face = TopoDS::Face(faces.Current());
      const FaceView view = faceViewOf(face);
      if (view == FaceView::EdgeOn) {
        continue;
      }
      if (view == FaceView::Flat) {
        if (std::optional<FlatOutline> outline = flatOutlineOf(face, index, kMeshDeflection)) {
          if (!outline->segments.empty()) {
            extend(outline->minX, outline->minY, outline->maxX, outline->maxY);
            outlines.push_back(std::move(*outline));
          }
          continue;
        }
        // An outline that cannot be followed is left to the mesher.
      }
      builder.Add(curved, face);
      anyCurved = true;
    }
    if (!anyCurved) {
      continue;
    }
    // Meshing writes into the faces and edges: the curved faces get their own, sharing the
    // geometry, and the caller's shape stays as it was.
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(curved, false, false).Shape();
    for (TopExp_Explorer faces(copy, TopAbs_FACE); faces.More(); faces.Next()) {
      CurvedFace face{TopoDS::Face(faces.Current()), index};
      if (!boundsOf(face.face, face.box)) {
        continue;  // a face without a place in space: nothing to mesh either
      }
      extend(face.box[0], face.box[1], face.box[3], face.box[4]);
      curved_.push_back(std::move(face));
    }
  }
  if (curved_.empty() && outlines.empty()) {
    return;
  }
  x0_ = minX - cell_ + kGridShift * cell_;
  y0_ = minY - cell_ + kGridShift * cell_;
  const double size = tileSize();
  tileColumns_ = static_cast<int>(std::floor((maxX - x0_) / size)) + 1;
  tileRows_ = static_cast<int>(std::floor((maxY - y0_) / size)) + 1;
  const std::size_t tileCount = static_cast<std::size_t>(tileColumns_) * tileRows_;
  tileTriangles_.resize(tileCount);
  tileCurved_.resize(tileCount);
  tileFlats_.resize(tileCount);
  ceilings_.assign(tileCount, kNoMaterial);
  tiles_.resize(tileCount);
  for (FlatOutline& outline : outlines) {
    addFlatFace(scanRows(outline, y0_, cell_, tileRows_ * kTileCells));
    outline = FlatOutline{};  // its segments are no longer needed
  }
  meshed_.assign(curved_.size(), false);
  for (std::uint32_t f = 0; f < curved_.size(); ++f) {
    addCurvedFace(f);
  }
  for (std::uint32_t w = 0; w < walls_.size(); ++w) {
    const HoleWall& wall = walls_[w];
    const auto i0 = static_cast<long long>(std::floor((wall.x - wall.radius) / wallBucket_));
    const auto i1 = static_cast<long long>(std::floor((wall.x + wall.radius) / wallBucket_));
    const auto j0 = static_cast<long long>(std::floor((wall.y - wall.radius) / wallBucket_));
    const auto j1 = static_cast<long long>(std::floor((wall.y + wall.radius) / wallBucket_));
    for (long long i = i0; i <= i1; ++i) {
      for (long long j = j0; j <= j1; ++j) {
        wallBuckets_[bucketKey(i, j)].push_back(w);
      }
    }
  }
}

// A curved face waits in every tile under its box; the box's top bounds its height there.
void PartGrid::addCurvedFace(std::uint32_t index) {
  const CurvedFace& face = curved_[index];
  const double size = tileSize();
  const int c0 =
      std::clamp(static_cast<int>(std::floor((face.box[0] - x0_) / size)), 0, tileColumns_ - 1);
  const int c1 =
      std::clamp(static_cast<int>(std::floor((face.box[3] - x0_) / size)), 0, tileColumns_ - 1);
  const int r0 =
      std::clamp(static_cast<int>(std::floor((face.box[1] - y0_) / size)), 0, tileRows_ - 1);
  const int r1 =
      std::clamp(static_cast<int>(std::floor((face.box[4] - y0_) / size)), 0, tileRows_ - 1);
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) {
      const std::size_t at = tileIndex(column, row);
      tileCurved_[at].push_back(index);
      ceilings_[at] = std::max(ceilings_[at], face.box[5]);
    }
  }
}

// Meshes the faces waiting in the tile: their triangles go to every tile they touch, none of
// which has been filled yet (a filled tile meshed all of its faces first).
void PartGrid::meshCurvedFaces(int column, int row) {
  std::vector<std::uint32_t>& waiting = tileCurved_[tileIndex(column, row)];
  for (const std::uint32_t index : waiting) {
    if (meshed_[index]) {
      continue;
    }
    meshed_[index] = true;
    const CurvedFace& curved = curved_[index];
    const BRepMesh_IncrementalMesh mesher(curved.face, kMeshDeflection, false, 0.25, false);
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(curved.face, location);
    if (mesh.IsNull()) {
      continue;
    }
    const gp_Trsf placement = location.Transformation();
    for (int t = 1; t <= mesh->NbTriangles(); ++t) {
      int nodes[3];
      mesh->Triangle(t).Get(nodes[0], nodes[1], nodes[2]);
      Triangle triangle{};
      triangle.body = curved.body;
      for (int k = 0; k < 3; ++k) {
        const gp_Pnt p = mesh->Node(nodes[k]).Transformed(placement);
        triangle.x[k] = p.X();
        triangle.y[k] = p.Y();
        triangle.z[k] = p.Z();
      }
      addTriangle(triangle);
    }
  }
  waiting.clear();
  waiting.shrink_to_fit();
}

void PartGrid::addTriangle(Triangle triangle) {
  const double area = edgeFunction(triangle.x[0], triangle.y[0], triangle.x[1], triangle.y[1],
                                   triangle.x[2], triangle.y[2]);
  if (std::abs(area) < 1e-12) {
    return;  // seen edge-on from above, crossed by no ray
  }
  if (area < 0.0) {
    std::swap(triangle.x[1], triangle.x[2]);
    std::swap(triangle.y[1], triangle.y[2]);
    std::swap(triangle.z[1], triangle.z[2]);
  }
  const auto t = static_cast<std::uint32_t>(triangles_.size());
  triangles_.push_back(triangle);
  const double size = tileSize();
  const auto [loX, hiX] = std::minmax({triangle.x[0], triangle.x[1], triangle.x[2]});
  const auto [loY, hiY] = std::minmax({triangle.y[0], triangle.y[1], triangle.y[2]});
  const int c0 = std::clamp(static_cast<int>(std::floor((loX - x0_) / size)), 0, tileColumns_ - 1);
  const int c1 = std::clamp(static_cast<int>(std::floor((hiX - x0_) / size)), 0, tileColumns_ - 1);
  const int r0 = std::clamp(static_cast<int>(std::floor((loY - y0_) / size)), 0, tileRows_ - 1);
  const int r1 = std::clamp(static_cast<int>(std::floor((hiY - y0_) / size)), 0, tileRows_ - 1);
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) {
      if (touchesTile(triangle, tileX0(column), tileY0(row), size)) {
        // long slivers of big faces cross few of the tiles their box spans
        tileTriangles_[tileIndex(column, row)].push_back(t);
      }
    }
  }
}

// The tiles a flat face covers, band of tile rows by band: each run of cells inside the face on
// one of the band's rows marks the tile columns it spans, summed over the band in one pass over
// the face's columns.
void PartGrid::addFlatFace(FlatRows rows) {
  if (rows.rowCount() == 0) {
    return;
  }
  const auto flat = static_cast<std::uint32_t>(flats_.size());
  const double size = tileSize();
  auto columnOf = [&](double x) {
    return std::clamp(static_cast<int>(std::floor((x - x0_) / size)), 0, tileColumns_ - 1);
  };
  const int lastRow = rows.firstRow + rows.rowCount() - 1;
  std::vector<int> marks(static_cast<std::size_t>(tileColumns_) + 1);
  for (int band = rows.firstRow / kTileCells; band <= lastRow / kTileCells; ++band) {
    int lo = tileColumns_;
    int hi = -1;
    const int from = std::max(rows.firstRow, band * kTileCells);
    const int to = std::min(lastRow, band * kTileCells + kTileCells - 1);
    for (int row = from; row <= to; ++row) {
      const double* xs = rows.begin(row);
      const std::size_t count = static_cast<std::size_t>(rows.end(row) - xs);
      for (std::size_t k = 0; k + 1 < count; k += 2) {
        const int c0 = columnOf(xs[k]);
        const int c1 = columnOf(xs[k + 1]);
        ++marks[c0];
        --marks[c1 + 1];
        lo = std::min(lo, c0);
        hi = std::max(hi, c1);
      }
    }
    int covering = 0;
    for (int column = lo; column <= hi + 1; ++column) {
      covering += marks[column];
      marks[column] = 0;
      if (covering > 0 && column <= hi) {
        const std::size_t at = tileIndex(column, band);
        tileFlats_[at].push_back(flat);
        ceilings_[at] = std::max(ceilings_[at], rows.z);
      }
    }
  }
  flats_.push_back(std::move(rows));
}

PartGrid::~PartGrid() = default;

std::vector<const HoleWall*> PartGrid::wallsAround(double x, double y) const {
  std::vector<const HoleWall*> around;
  const auto found =
      wallBuckets_.find(bucketKey(static_cast<long long>(std::floor(x / wallBucket_)),
                                  static_cast<long long>(std::floor(y / wallBucket_))));
  if (found == wallBuckets_.end()) {
    return around;
  }
  for (std::uint32_t w : found->second) {
    const HoleWall& wall = walls_[w];
    if (std::hypot(x - wall.x, y - wall.y) <= wall.radius) {
      around.push_back(&wall);
    }
  }
  return around;
}

double PartGrid::tileCeiling(int column, int row) const {
  if (column < 0 || row < 0 || column >= tileColumns_ || row >= tileRows_) {
    return kNoMaterial;
  }
  return ceilings_[static_cast<std::size_t>(row) * tileColumns_ + column];
}

const PartGrid::Tile& PartGrid::tile(int column, int row) {
  auto& slot = tiles_[static_cast<std::size_t>(row) * tileColumns_ + column];
  if (!slot) {
    meshCurvedFaces(column, row);
    slot = std::make_unique<Tile>();
    fill(column, row, *slot);
  }
  return *slot;
}

void PartGrid::fill(int column, int row, Tile& tile) {
  constexpr int n = kTileCells;
  std::vector<Crossing>& crossings = crossings_;
  crossings.clear();
  crossTriangles(column, row, crossings);
  crossFlatFaces(column, row, crossings);
  // The crossings by cell (a counting sort over the tile's cells), then each cell's few by body
  // and height.
  std::array<std::uint32_t, n * n + 1> starts{};
  for (const Crossing& crossing : crossings) {
    ++starts[crossing.cell + 1];
  }
  for (int c = 0; c < n * n; ++c) {
    starts[c + 1] += starts[c];
  }
  std::vector<Crossing>& byCell = byCell_;
  byCell.resize(crossings.size());
  std::array<std::uint32_t, n * n> next{};
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  for (const Crossing& crossing : crossings) {
    byCell[next[crossing.cell]++] = crossing;
  }
  tile.offsets.assign(n * n + 1, 0);
  tile.spans.reserve(crossings.size() / 2);
  for (int c = 0; c < n * n; ++c) {
    const auto begin = byCell.begin() + starts[c];
    const auto end = byCell.begin() + starts[c + 1];
    std::sort(begin, end, [](const Crossing& a, const Crossing& b) {
      return std::tie(a.body, a.z) < std::tie(b.body, b.z);
    });
    const std::size_t first = tile.spans.size();
    // Along one ray, a closed body is entered and left in turn.
    for (auto at = begin; at != end && at + 1 != end;) {
      const Crossing& enter = *at;
      const Crossing& leave = *(at + 1);
      if (leave.body != enter.body) {
        ++at;  // an odd crossing of a body that is not closed: skip it
        continue;
      }
      if (leave.z > enter.z) {
        tile.spans.push_back({enter.z, leave.z, enter.body});
      }
      at += 2;
    }
    std::sort(tile.spans.begin() + static_cast<std::ptrdiff_t>(first), tile.spans.end(),
              [](const MaterialSpan& a, const MaterialSpan& b) { return a.bottom < b.bottom; });
    tile.offsets[c + 1] = static_cast<std::uint32_t>(tile.spans.size());
  }
}

void PartGrid::crossTriangles(int column, int row, std::vector<Crossing>& crossings) const {
  constexpr int n = kTileCells;
  const double firstX = cellX(column, 0);
  const double firstY = cellY(row, 0);
  for (std::uint32_t t : tileTriangles_[tileIndex(column, row)]) {
    const Triangle& tr = triangles_[t];
    const auto [loX, hiX] = std::minmax({tr.x[0], tr.x[1], tr.x[2]});
    const auto [loY, hiY] = std::minmax({tr.y[0], tr.y[1], tr.y[2]});
    const int i0 = std::max(0, static_cast<int>(std::ceil((loX - firstX) / cell_)));
    const int i1 = std::min(n - 1, static_cast<int>(std::floor((hiX - firstX) / cell_)));
    const int j0 = std::max(0, static_cast<int>(std::ceil((loY - firstY) / cell_)));
    const int j1 = std::min(n - 1, static_cast<int>(std::floor((hiY - firstY) / cell_)));
    if (i0 > i1 || j0 > j1) {
      continue;
    }
    const double area = edgeFunction(tr.x[0], tr.y[0], tr.x[1], tr.y[1], tr.x[2], tr.y[2]);
    const bool own0 = ownsEdge(tr.x[1], tr.y[1], tr.x[2], tr.y[2]);
    const bool own1 = ownsEdge(tr.x[2], tr.y[2], tr.x[0], tr.y[0]);
    const bool own2 = ownsEdge(tr.x[0], tr.y[0], tr.x[1], tr.y[1]);
    for (int j = j0; j <= j1; ++j) {
      const double py = firstY + j * cell_;
      for (int i = i0; i <= i1; ++i) {
        const double px = firstX + i * cell_;
        // Weights of the corners opposite each edge.
        const double w0 = edgeFunction(tr.x[1], tr.y[1], tr.x[2], tr.y[2], px, py);
        const double w1 = edgeFunction(tr.x[2], tr.y[2], tr.x[0], tr.y[0], px, py);
        const double w2 = edgeFunction(tr.x[0], tr.y[0], tr.x[1], tr.y[1], px, py);
        if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0 || (w0 == 0.0 && !own0) || (w1 == 0.0 && !own1) ||
            (w2 == 0.0 && !own2)) {
          continue;
        }
        const double z = (w0 * tr.z[0] + w1 * tr.z[1] + w2 * tr.z[2]) / area;
        crossings.push_back(
            {static_cast<std::uint32_t>(j * n + i), tr.body, static_cast<float>(z)});
      }
    }
  }
}

void PartGrid::crossFlatFaces(int column, int row, std::vector<Crossing>& crossings) const {
  constexpr int n = kTileCells;
  for (std::uint32_t f : tileFlats_[tileIndex(column, row)]) {
    const FlatRows& flat = flats_[f];
    const auto z = static_cast<float>(flat.z);
    for (int j = 0; j < n; ++j) {
      const int gridRow = row * n + j;
      if (!flat.hasRow(gridRow)) {
        continue;
      }
      const double* begin = flat.begin(gridRow);
      const double* end = flat.end(gridRow);
      // A cell centre is inside when an odd number of the row's crossings lie left of it.
      const double* next = std::lower_bound(begin, end, cellX(column, 0));
      for (int i = 0; i < n && (next != end || (next - begin) % 2 == 1); ++i) {
        const double x = cellX(column, i);
        while (next != end && *next < x) {
          ++next;
        }
        if ((next - begin) % 2 == 1) {
          crossings.push_back({static_cast<std::uint32_t>(j * n + i), flat.body, z});
        }
      }
    }
  }
}

}  // namespace host::cam::verify
