#include "hole_opening.h"

#include <string>

#include "host/api/core/curves.h"
#include "host/api/core/surfaces.h"

namespace vantor::holes_detail {

using host::core::Ptr;

namespace {

// cos 60 degrees: the bordering face must look at least this much along +Z (strictly).
constexpr double kUpwardMinimum = 0.5;

}  // namespace

bool opens_upward(const host::fusion::BRepFace& top_face,
                  const host::core::Vector3D& setup_z_axis) {
  const std::string top_token = top_face.entityToken();
  for (const Ptr<host::fusion::BRepEdge>& edge : top_face.edges()) {
    if (edge->geometry()->curveType() != host::core::Curve3DTypes::Circle3DCurveType) {
      continue;
    }
    for (const Ptr<host::fusion::BRepFace>& neighbour : edge->faces()) {
      // The same handle is the same face; only other handles need their token compared.
      if (neighbour.get() == &top_face || neighbour->entityToken() == top_token) {
        continue;
      }
      if (neighbour->geometry()->surfaceType() == host::core::SurfaceTypes::CylinderSurfaceType) {
        continue;
      }
      // The evaluator's success flag is not consulted: a normal it could not give stays zero
      // and so never looks up.
      host::core::Vector3D normal;
      neighbour->evaluator()->getNormalAtPoint(edge->pointOnEdge(), normal);
      if (normal.dotProduct(setup_z_axis) > kUpwardMinimum) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace vantor::holes_detail
