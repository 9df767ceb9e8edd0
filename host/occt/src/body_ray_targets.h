#pragma once

// A body's topology (shared with its ray casts) and what it keeps for ray casts: a box per
// face, sorted for quick lookup, and an intersector per face, made when a ray first comes near
// the face.

#include <memory>
#include <vector>

#include <Bnd_BoundSortBox.hxx>
#include <IntCurvesFace_Intersector.hxx>

#include "brep_objects.h"
#include "shape_topology.h"

namespace host::occt {

struct OcctBody::Topology {
  ShapeTopology shape;
  fusion::BRepFaces faces;
  fusion::BRepEdges edges;
};

struct OcctBody::RayTargets {
  Bnd_BoundSortBox faceBoxes;
  bool anyFace = false;
  std::vector<std::unique_ptr<IntCurvesFace_Intersector>> intersectors;
};

}  // namespace host::occt
