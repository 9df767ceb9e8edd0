#pragma once

// A body's topology (shared with its ray casts) and what it keeps for ray casts: the faces'
// boxes in a uniform grid, so that a ray's stretch finds the faces near it without looking at
// every face, and an intersector per face, made when a ray first comes near the face.

#include <cstddef>
#include <memory>
#include <vector>

#include <Bnd_Box.hxx>
#include <IntCurvesFace_Intersector.hxx>

#include "brep_objects.h"
#include "shape_topology.h"

namespace host::occt {

struct OcctBody::Topology {
  ShapeTopology shape;
  fusion::BRepFaces faces;
  fusion::BRepEdges edges;
};

// Face boxes sorted into the cells of a grid over the body's box, about as many cells as faces.
class FaceBoxGrid {
 public:
  // `boxes[i]` is the box of face i.
  explicit FaceBoxGrid(std::vector<Bnd_Box> boxes);

  // The faces whose boxes meet `box`, each once, in ascending order.
  std::vector<int> facesMeeting(const Bnd_Box& box);

 private:
  struct CellRange {
    int from[3];
    int to[3];
  };
  CellRange cellsOf(const Bnd_Box& box) const;

  std::vector<Bnd_Box> boxes_;
  double origin_[3] = {0.0, 0.0, 0.0};
  double cellSize_[3] = {1.0, 1.0, 1.0};
  int cells_[3] = {1, 1, 1};
  std::vector<std::vector<int>> faces_;  // per cell
  // The query that last met each face, so that a face in several cells is listed once.
  std::vector<std::size_t> lastQuery_;
  std::size_t query_ = 0;
};

struct OcctBody::RayTargets {
  std::unique_ptr<FaceBoxGrid> grid;
  std::vector<std::unique_ptr<IntCurvesFace_Intersector>> intersectors;
};

}  // namespace host::occt
