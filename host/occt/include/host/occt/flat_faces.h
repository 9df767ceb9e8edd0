#pragma once

// Faces of a body as seen along the Z axis. A planar face perpendicular to Z is a polygon with
// holes at one height: its outline, discretized like a mesh's edges, is scanned row by row of a
// grid instead of being meshed (meshing a large plate with many holes costs far more than the
// scan, and grows faster than the holes). Faces parallel to Z show no area from above. Every
// other face is meshed.

#include <cstdint>
#include <optional>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

namespace host::occt {

enum class FaceView {
  Flat,     // planar, perpendicular to Z
  EdgeOn,   // parallel to Z everywhere: a plane or a cylinder along Z
  Surface,  // anything else: meshed
};

// A face whose surface cannot be read is a Surface: the mesher decides what becomes of it.
FaceView faceViewOf(const TopoDS_Face& face);

// An edge as points along its curve, each chord no farther than `deflection` from it, the ends
// moved onto the edge's vertices so that neighbouring edges meet exactly. Throws
// Standard_Failure when the curve cannot be read.
std::vector<gp_Pnt> pointsAlongEdge(const TopoDS_Edge& edge, double deflection);

// The outline of a flat face seen from above: its edges as straight segments no farther than
// `deflection` from the curves, ends snapped to the edges' vertices so that the loops close.
struct FlatOutline {
  double z = 0.0;
  std::uint32_t body = 0;
  std::vector<double> segments;  // x0 y0 x1 y1 per segment
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

// Nothing when an edge's curve cannot be followed (a damaged file): the face is meshed instead.
std::optional<FlatOutline> flatOutlineOf(const TopoDS_Face& face, std::uint32_t body,
                                         double deflection);

// Where a flat face's outline crosses the rows of cell centres y = firstY + row * cell: per row,
// the crossings' X sorted. A cell centre lies in the face when an odd number of crossings of its
// row lie left of it (strictly), which puts a centre on an edge shared by two flat faces in
// exactly one of them.
struct FlatRows {
  double z = 0.0;
  std::uint32_t body = 0;
  int firstRow = 0;
  std::vector<std::uint32_t> offsets;  // per row from firstRow, and one past the last
  std::vector<double> xs;

  int rowCount() const { return static_cast<int>(offsets.size()) - 1; }
  const double* begin(int row) const { return xs.data() + offsets[row - firstRow]; }
  const double* end(int row) const { return xs.data() + offsets[row - firstRow + 1]; }
  bool hasRow(int row) const { return row >= firstRow && row < firstRow + rowCount(); }
};

FlatRows scanRows(const FlatOutline& outline, double firstY, double cell, int rows);

}  // namespace host::occt
