/*
 * Decides whether a one-shell solid is inside out, using only the planar faces that lie at its
 * extreme extent along a coordinate axis. The face pass records those planes as CrossFace entries.
 * It clears an axis when a cylinder or cone does not run along it, and gives up on any other
 * surface type. The edge pass builds a bounding box from the edges alone. That box is valid on the
 * axes still marked bound, because on those axes every face reaches its extremes on its edges.
 * Each cross face at the top or bottom of the box then votes, and all votes must agree.
 */
#include "extreme_face.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>

namespace host::occt {

namespace {

constexpr double PARALLEL = 1e-12;  // 1 - |cos| below which two directions are parallel

bool alongAxis(const gp_Dir& direction, int axis) {
  // gp_Dir::Coord is 1-based, hence axis + 1.
  return 1.0 - std::abs(direction.Coord(axis + 1)) < PARALLEL;
}

// A plane face lying across one axis: where it lies along it, and which way, along it, the face
// points away from the solid (+1 or -1).
struct CrossFace {
  int axis = 0;
  // A plane across the axis has one coordinate along it everywhere, so its origin's coordinate
  // gives the level.
  double level = 0.0;
  int outward = 0;
  // The face's largest vertex tolerance; it widens how near the box's bound a face must lie.
  double tolerance = 0.0;
};

}  // namespace

std::optional<bool> insideOutByExtremeFaces(const TopoDS_Shape& solid) {
  int shells = 0;
  for (TopExp_Explorer shell(solid, TopAbs_SHELL); shell.More(); shell.Next()) {
    ++shells;
  }
  if (shells != 1) {
    return std::nullopt;
  }
  // Per axis: whether every face reaches its extremes along it on its edges.
  std::array<bool, 3> edgesBound{true, true, true};
  std::vector<CrossFace> crossFaces;
  for (TopExp_Explorer faces(solid, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    const BRepAdaptor_Surface surface(face, Standard_False);
    switch (surface.GetType()) {
      case GeomAbs_Plane: {
        const gp_Ax3 position = surface.Plane().Position();
        // The side the parameters' cross product points to, turned with the face.
        gp_Dir normal = position.XDirection().Crossed(position.YDirection());
        if (face.Orientation() == TopAbs_REVERSED) {
          normal.Reverse();
        }
        // A unit normal can lie along at most one axis, so each plane adds at most one entry.
        for (int axis = 0; axis < 3; ++axis) {
          if (alongAxis(normal, axis)) {
            crossFaces.push_back({axis, position.Location().Coord(axis + 1),
                                  normal.Coord(axis + 1) > 0.0 ? 1 : -1,
                                  BRep_Tool::MaxTolerance(face, TopAbs_VERTEX)});
          }
        }
        break;
      }
      case GeomAbs_Cylinder:
      case GeomAbs_Cone: {
        const gp_Dir axisDirection = surface.GetType() == GeomAbs_Cylinder
                                         ? surface.Cylinder().Axis().Direction()
                                         : surface.Cone().Axis().Direction();
        for (int axis = 0; axis < 3; ++axis) {
          // Example: a cylinder along Z keeps edgesBound[2] but clears X and Y, since its side
          // bulges past its edges there.
          edgesBound[axis] = edgesBound[axis] && alongAxis(axisDirection, axis);
        }
        break;
      }
      default:
        // Spheres, tori and free-form faces can reach an extreme inside the face, where the edge
        // box would miss it.
        return std::nullopt;
    }
  }
  if (!edgesBound[0] && !edgesBound[1] && !edgesBound[2]) {
    return std::nullopt;
  }
  Bnd_Box extent;
  for (TopExp_Explorer edges(solid, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    if (BRep_Tool::Degenerated(edge)) {
      continue;
    }
    // An edge without a 3D curve cannot be added to the box, so the box might be short and no
    // answer is given.
    if (!BRep_Tool::IsGeometric(edge)) {
      return std::nullopt;
    }
    BndLib_Add3dCurve::Add(BRepAdaptor_Curve(edge), 0.0, extent);
  }
  if (extent.IsVoid()) {
    return std::nullopt;
  }
  std::array<double, 3> lowest{};
  std::array<double, 3> highest{};
  extent.Get(lowest[0], lowest[1], lowest[2], highest[0], highest[1], highest[2]);
  std::optional<bool> insideOut;
  for (const CrossFace& face : crossFaces) {
    if (!edgesBound[face.axis]) {
      continue;
    }
    // The reach is never below Precision::Confusion().
    const double reach = std::max(Precision::Confusion(), face.tolerance);
    int beyond = 0;  // the side along the axis on which nothing of the solid lies
    // Example: the box's highest z is 10, and a face at level 10 with outward +1 gives beyond = 1,
    // so it is not inside out; with outward -1 it is.
    if (face.level >= highest[face.axis] - reach) {
      beyond = 1;
    } else if (face.level <= lowest[face.axis] + reach) {
      beyond = -1;
    } else {
      continue;
    }
    const bool faceInsideOut = face.outward != beyond;
    if (insideOut && *insideOut != faceInsideOut) {
      return std::nullopt;
    }
    insideOut = faceInsideOut;
  }
  // This stays empty when no cross face lies at an extreme.
  return insideOut;
}

}  // namespace host::occt
