/*
 * Answers a host request for a face's normal at a point. The face's surface and its closed-form
 * evaluator are built once in the constructor. Each request tries the closed form first; if it has
 * no answer, the point is projected onto the surface. The face's sense is applied at the end.
 */
#include "face_evaluator.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include "conversions.h"
#include "host/api/core/host_call.h"

namespace host::occt {

FaceEvaluator::FaceEvaluator(const TopoDS_Face& face)
    // BRep_Tool::Surface applies the face's placement, so normals come out in body space.
    : surface_(BRep_Tool::Surface(face)),
      closedForm_(ClosedFormNormal::of(surface_)),
      sense_(face.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0) {}

FaceEvaluator::~FaceEvaluator() = default;

bool FaceEvaluator::projectedNormal(const gp_Pnt& point, gp_Dir& normal) const {
  if (surface_.IsNull()) {
    return false;
  }
  GeomAPI_ProjectPointOnSurf projection(point, surface_);
  // An empty projection result means no nearest point was found, which is reported as no success.
  if (!projection.IsDone() || projection.NbPoints() == 0) {
    return false;
  }
  double u = 0.0;
  double v = 0.0;
  // The nearest of the projected points is used.
  projection.LowerDistanceParameters(u, v);
  GeomLProp_SLProps properties(surface_, u, v, 1, Precision::Confusion());
  if (!properties.IsNormalDefined()) {
    return false;
  }
  normal = properties.Normal();
  return true;
}

bool FaceEvaluator::getNormalAtPoint(const core::Point3D& point, core::Vector3D& normal) const {
  core::hostCall("SurfaceEvaluator.getNormalAtPoint");
  // A degenerate point yields nothing and falls through to the projection rather than failing.
  if (closedForm_) {
    if (const std::optional<gp_XYZ> direction =
            closedForm_->at(gp_XYZ(point.x(), point.y(), point.z()))) {
      normal = {sense_ * direction->X(), sense_ * direction->Y(), sense_ * direction->Z()};
      return true;
    }
  }
  gp_Dir direction;
  try {
    if (!projectedNormal(toOcct(point), direction)) {
      return false;
    }
  } catch (const Standard_Failure&) {
    // A degenerate spot (a cone's apex, a pole) has no normal: the host answers "no success".
    return false;
  }
  // The projected normal is the surface's own, so a reversed face flips it as the closed-form
  // branch does.
  if (sense_ < 0.0) {
    direction.Reverse();
  }
  normal = toVector(direction);
  return true;
}

}  // namespace host::occt
