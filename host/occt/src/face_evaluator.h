#pragma once

#include <optional>
#include <string>

#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>

#include "closed_form_normal.h"
#include "host/api/core/surfaces.h"

namespace host::occt {

// Normals of one face, pointing out of the material: the surface's own normal, reversed when
// the face is reversed against its surface. Elementary surfaces answer in closed form; other
// surfaces, and the few points where the closed form has no answer, project the point onto
// the surface.
class FaceEvaluator final : public core::SurfaceEvaluator {
 public:
  explicit FaceEvaluator(const TopoDS_Face& face);
  ~FaceEvaluator() override;

  std::string objectType() const override { return "adsk::core::SurfaceEvaluator"; }

  bool getNormalAtPoint(const core::Point3D& point, core::Vector3D& normal) const override;

 private:
  bool projectedNormal(const gp_Pnt& point, gp_Dir& normal) const;

  Handle(Geom_Surface) surface_;
  std::optional<ClosedFormNormal> closedForm_;
  // -1 when the face is reversed against its surface, so that normals leave the material.
  double sense_;
};

}  // namespace host::occt
