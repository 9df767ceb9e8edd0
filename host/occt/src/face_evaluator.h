#pragma once

#include <string>

#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>

#include "host/api/core/surfaces.h"

namespace host::occt {

// Normals of one face, pointing out of the material: the surface's own normal, reversed when
// the face is reversed against its surface.
class FaceEvaluator final : public core::SurfaceEvaluator {
 public:
  explicit FaceEvaluator(const TopoDS_Face& face);
  ~FaceEvaluator() override;

  std::string objectType() const override { return "adsk::core::SurfaceEvaluator"; }

  bool getNormalAtPoint(const core::Point3D& point, core::Vector3D& normal) const override;

 private:
  bool surfaceNormalNear(const gp_Pnt& point, gp_Dir& normal) const;

  Handle(Geom_Surface) surface_;
  bool reversed_;
};

}  // namespace host::occt
