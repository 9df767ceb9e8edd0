#pragma once

// The bodies of a setup as a Z-dexel model: rays parallel to the setup's Z axis through the
// centres of a square grid of cells, and per cell the spans of material each ray crosses. Flat
// faces (planar, perpendicular to Z) are scanned row by row from their outlines, faces parallel
// to Z are crossed by no ray, and the other faces are meshed; outlines and meshes keep to the
// chordal deviation `kMeshDeflection`. Cells are filled tile by tile when a check first looks at
// them, and a face is meshed when the first tile under it is filled, so a check pays only for
// the part of the setup it visits.
// Also the hole walls of the bodies: the cylindrical faces around the Z axis that face inward.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace host::occt {
struct FlatRows;
}  // namespace host::occt

namespace host::cam::verify {

using occt::FlatRows;

inline constexpr double kMeshDeflection = 0.01;  // mm
inline constexpr double kDefaultCellSize = 0.1;  // mm

// A body of the setup, in the setup's WCS in millimetres.
struct SetupBody {
  std::string name;
  TopoDS_Shape shape;
};

// Material along one ray: from `bottom` up to `top`, of body `body`.
struct MaterialSpan {
  float bottom = 0.0f;
  float top = 0.0f;
  std::uint32_t body = 0;
};

// An inward-facing cylindrical face around the Z axis: a wall of a hole.
struct HoleWall {
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  std::uint32_t body = 0;
};

class PartGrid {
 public:
  static constexpr int kTileCells = 32;

  explicit PartGrid(const std::vector<SetupBody>& bodies, double cellSize = kDefaultCellSize);
  ~PartGrid();
  PartGrid(const PartGrid&) = delete;
  PartGrid& operator=(const PartGrid&) = delete;

  double cellSize() const { return cell_; }
  const std::vector<std::string>& bodyNames() const { return names_; }
  const std::vector<HoleWall>& holeWalls() const { return walls_; }

  // The hole walls whose axis lies within their radius of (x, y): the holes a tool standing
  // there is in.
  std::vector<const HoleWall*> wallsAround(double x, double y) const;

  // Tiles: `tileColumns()` x `tileRows()` squares of kTileCells x kTileCells cells.
  int tileColumns() const { return tileColumns_; }
  int tileRows() const { return tileRows_; }
  double tileX0(int column) const { return x0_ + column * kTileCells * cell_; }
  double tileY0(int row) const { return y0_ + row * kTileCells * cell_; }
  double tileSize() const { return kTileCells * cell_; }
  // An upper bound of the material's height in a tile, known without filling it; -infinity for
  // a tile no body reaches.
  double tileCeiling(int column, int row) const;

  struct Tile {
    std::vector<std::uint32_t> offsets;  // kTileCells^2 + 1 offsets into spans, row by row
    std::vector<MaterialSpan> spans;     // per cell, from the bottom up
  };
  // The tile filled with its spans (filled on the first call).
  const Tile& tile(int column, int row);
  // Centre of cell (i, j) of a tile, i along X.
  double cellX(int column, int i) const { return x0_ + (column * kTileCells + i + 0.5) * cell_; }
  double cellY(int row, int j) const { return y0_ + (row * kTileCells + j + 0.5) * cell_; }

 private:
  struct Triangle {
    double x[3];
    double y[3];
    double z[3];
    std::uint32_t body;
  };
  struct Crossing {
    std::uint32_t cell;
    std::uint32_t body;
    float z;
  };
  // A face to mesh when the first tile under it is filled.
  struct CurvedFace {
    TopoDS_Face face;
    std::uint32_t body = 0;
    double box[6] = {};  // min x, y, z, max x, y, z
  };
  void addFlatFace(FlatRows rows);
  void addCurvedFace(std::uint32_t index);
  void meshCurvedFaces(int column, int row);
  void addTriangle(Triangle triangle);
  void fill(int column, int row, Tile& tile);
  void crossTriangles(int column, int row, std::vector<Crossing>& crossings) const;
  void crossFlatFaces(int column, int row, std::vector<Crossing>& crossings) const;
  std::size_t tileIndex(int column, int row) const {
    return static_cast<std::size_t>(row) * tileColumns_ + column;
  }

  double cell_;
  double x0_ = 0.0;
  double y0_ = 0.0;
  int tileColumns_ = 0;
  int tileRows_ = 0;
  std::vector<std::string> names_;
  std::vector<Triangle> triangles_;
  std::vector<std::vector<std::uint32_t>> tileTriangles_;
  std::vector<CurvedFace> curved_;
  std::vector<std::vector<std::uint32_t>> tileCurved_;
  std::vector<bool> meshed_;
  std::vector<FlatRows> flats_;
  // Scratch of `fill`, kept to spare an allocation per tile.
  std::vector<Crossing> crossings_;
  std::vector<Crossing> byCell_;
  std::vector<std::vector<std::uint32_t>> tileFlats_;
  std::vector<double> ceilings_;
  std::vector<std::unique_ptr<Tile>> tiles_;
  std::vector<HoleWall> walls_;
  double wallBucket_ = 5.0;
  std::unordered_map<long long, std::vector<std::uint32_t>> wallBuckets_;
};

}  // namespace host::cam::verify
