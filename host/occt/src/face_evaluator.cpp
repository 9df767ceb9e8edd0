#include "face_evaluator.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include "conversions.h"
#include "host/api/core/host_call.h"

namespace host::occt {

FaceEvaluator::FaceEvaluator(const TopoDS_Face& face)
    // BRep_Tool::Surface applies the face's placement, so normals come out in body space.
    : surface_(BRep_Tool::Surface(face)), reversed_(face.Orientation() == TopAbs_REVERSED) {}

FaceEvaluator::~FaceEvaluator() = default;

bool FaceEvaluator::surfaceNormalNear(const gp_Pnt& point, gp_Dir& normal) const {
  if (surface_.IsNull()) {
    return false;
  }
  const GeomAdaptor_Surface adaptor(surface_);
  if (adaptor.GetType() == GeomAbs_Plane) {
    // A plane has one normal everywhere; no projection needed.
    const gp_Ax3 frame = adaptor.Plane().Position();
    normal = frame.XDirection().Crossed(frame.YDirection());
    return true;
  }
  GeomAPI_ProjectPointOnSurf projection(point, surface_);
  if (!projection.IsDone() || projection.NbPoints() == 0) {
    return false;
  }
  double u = 0.0;
  double v = 0.0;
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
  gp_Dir direction;
  try {
    if (!surfaceNormalNear(toOcct(point), direction)) {
      return false;
    }
  } catch (const Standard_Failure&) {
    // A degenerate spot (a cone's apex, a pole) has no normal: the host answers "no success".
    return false;
  }
  if (reversed_) {
    direction.Reverse();
  }
  normal = toVector(direction);
  return true;
}

}  // namespace host::occt
