#include "host/cam/verify/part_grid.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace host::cam::verify {

namespace {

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

}  // namespace

PartGrid::PartGrid(const std::vector<SetupBody>& bodies, double cellSize) : cell_(cellSize) {
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  for (std::uint32_t index = 0; index < bodies.size(); ++index) {
    names_.push_back(bodies[index].name);
    if (bodies[index].shape.IsNull()) {
      continue;
    }
    // Meshing writes into the shape's faces; the caller's shape stays as it was.
    const TopoDS_Shape shape = BRepBuilderAPI_Copy(bodies[index].shape, true, false).Shape();
    const BRepMesh_IncrementalMesh mesher(shape, kMeshDeflection, false, 0.25, false);
    addWalls(shape, index, walls_);
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
      const TopoDS_Face& face = TopoDS::Face(faces.Current());
      TopLoc_Location location;
      const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
      if (mesh.IsNull()) {
        continue;
      }
      const gp_Trsf placement = location.Transformation();
      for (int t = 1; t <= mesh->NbTriangles(); ++t) {
        int nodes[3];
        mesh->Triangle(t).Get(nodes[0], nodes[1], nodes[2]);
        Triangle triangle{};
        triangle.body = index;
        for (int k = 0; k < 3; ++k) {
          const gp_Pnt p = mesh->Node(nodes[k]).Transformed(placement);
          triangle.x[k] = p.X();
          triangle.y[k] = p.Y();
          triangle.z[k] = p.Z();
        }
        const double area = edgeFunction(triangle.x[0], triangle.y[0], triangle.x[1], triangle.y[1],
                                         triangle.x[2], triangle.y[2]);
        if (std::abs(area) < 1e-12) {
          continue;  // seen edge-on from above: a wall, crossed by no ray
        }
        if (area < 0.0) {
          std::swap(triangle.x[1], triangle.x[2]);
          std::swap(triangle.y[1], triangle.y[2]);
          std::swap(triangle.z[1], triangle.z[2]);
        }
        for (int k = 0; k < 3; ++k) {
          minX = std::min(minX, triangle.x[k]);
          maxX = std::max(maxX, triangle.x[k]);
          minY = std::min(minY, triangle.y[k]);
          maxY = std::max(maxY, triangle.y[k]);
        }
        triangles_.push_back(triangle);
      }
    }
  }
  if (triangles_.empty()) {
    return;
  }
  x0_ = minX - cell_ + kGridShift * cell_;
  y0_ = minY - cell_ + kGridShift * cell_;
  const double size = tileSize();
  tileColumns_ = static_cast<int>(std::floor((maxX - x0_) / size)) + 1;
  tileRows_ = static_cast<int>(std::floor((maxY - y0_) / size)) + 1;
  const std::size_t tileCount = static_cast<std::size_t>(tileColumns_) * tileRows_;
  tileTriangles_.resize(tileCount);
  ceilings_.assign(tileCount, kNoMaterial);
  tiles_.resize(tileCount);
  for (std::uint32_t t = 0; t < triangles_.size(); ++t) {
    const Triangle& triangle = triangles_[t];
    const auto [loX, hiX] = std::minmax({triangle.x[0], triangle.x[1], triangle.x[2]});
    const auto [loY, hiY] = std::minmax({triangle.y[0], triangle.y[1], triangle.y[2]});
    const double top = std::max({triangle.z[0], triangle.z[1], triangle.z[2]});
    const int c0 =
        std::clamp(static_cast<int>(std::floor((loX - x0_) / size)), 0, tileColumns_ - 1);
    const int c1 =
        std::clamp(static_cast<int>(std::floor((hiX - x0_) / size)), 0, tileColumns_ - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor((loY - y0_) / size)), 0, tileRows_ - 1);
    const int r1 = std::clamp(static_cast<int>(std::floor((hiY - y0_) / size)), 0, tileRows_ - 1);
    for (int row = r0; row <= r1; ++row) {
      for (int column = c0; column <= c1; ++column) {
        if (!touchesTile(triangle, tileX0(column), tileY0(row), size)) {
          continue;  // long slivers of big faces cross few of the tiles their box spans
        }
        const std::size_t at = static_cast<std::size_t>(row) * tileColumns_ + column;
        tileTriangles_[at].push_back(t);
        ceilings_[at] = std::max(ceilings_[at], top);
      }
    }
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
    slot = std::make_unique<Tile>();
    fill(column, row, *slot);
  }
  return *slot;
}

void PartGrid::fill(int column, int row, Tile& tile) const {
  constexpr int n = kTileCells;
  std::vector<std::vector<std::pair<std::uint32_t, float>>> hits(n * n);
  const double firstX = cellX(column, 0);
  const double firstY = cellY(row, 0);
  for (std::uint32_t t : tileTriangles_[static_cast<std::size_t>(row) * tileColumns_ + column]) {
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
        hits[static_cast<std::size_t>(j) * n + i].emplace_back(tr.body, static_cast<float>(z));
      }
    }
  }
  tile.offsets.assign(n * n + 1, 0);
  for (int c = 0; c < n * n; ++c) {
    auto& crossings = hits[c];
    std::sort(crossings.begin(), crossings.end());
    const std::size_t first = tile.spans.size();
    // Along one ray, a closed body is entered and left in turn.
    for (std::size_t k = 0; k + 1 < crossings.size();) {
      if (crossings[k].first != crossings[k + 1].first) {
        ++k;  // an odd crossing of a body that is not closed: skip it
        continue;
      }
      if (crossings[k + 1].second > crossings[k].second) {
        tile.spans.push_back({crossings[k].second, crossings[k + 1].second, crossings[k].first});
      }
      k += 2;
    }
    std::sort(tile.spans.begin() + static_cast<std::ptrdiff_t>(first), tile.spans.end(),
              [](const MaterialSpan& a, const MaterialSpan& b) { return a.bottom < b.bottom; });
    tile.offsets[c + 1] = static_cast<std::uint32_t>(tile.spans.size());
  }
}

}  // namespace host::cam::verify
