#pragma once

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "host/api/core/matrix3d.h"
#include "host/api/core/point3d.h"
#include "host/api/core/vector3d.h"
#include "host/occt/placement.h"

namespace host::occt {

inline core::Point3D toPoint(const gp_Pnt& p) {
  return {p.X(), p.Y(), p.Z()};
}
inline core::Vector3D toVector(const gp_Dir& d) {
  return {d.X(), d.Y(), d.Z()};
}
inline core::Vector3D toVector(const gp_Vec& v) {
  return {v.X(), v.Y(), v.Z()};
}
inline gp_Pnt toOcct(const core::Point3D& p) {
  return {p.x(), p.y(), p.z()};
}

// The matrix of a rigid motion (rotation, translation, and the uniform scale OpenCASCADE keeps
// apart from the rotation).
core::Matrix3D toMatrix(const gp_Trsf& trsf);

}  // namespace host::occt
