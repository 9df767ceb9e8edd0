#pragma once

// What a person sees of a setup's part looking down its Z axis: the edges and silhouettes in
// front, and those hidden behind material, as flat polylines in the setup's X/Y.

#include <vector>

#include "host/api/core/matrix3d.h"
#include "host/api/fusion/brep.h"

namespace host::occt {

struct PlanPoint {
  double x = 0.0;
  double y = 0.0;
};

using PlanPolyline = std::vector<PlanPoint>;

struct PlanView {
  std::vector<PlanPolyline> visible;
  std::vector<PlanPolyline> hidden;
  // False when hidden-line removal failed and every edge was projected as seen: the drawing
  // then shows hidden edges as visible ones, but still the part's real shape.
  bool hiddenLinesRemoved = true;
};

// The bodies (cm, model coordinates) seen from above along the Z axis of the frame that
// `modelToFrame` takes them to, in that frame's X and Y in millimetres. Curves become polylines
// that stay within `chordMm` of them. Bodies that are not OpenCASCADE shapes are left out.
// Throws core::HostError when `modelToFrame` is not a rigid placement.
PlanView planView(const std::vector<core::Ptr<fusion::BRepBody>>& bodies,
                  const core::Matrix3D& modelToFrame, double chordMm = 0.02);

}  // namespace host::occt
