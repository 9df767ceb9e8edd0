#pragma once

#include <optional>

#include <Adaptor3d_Curve.hxx>
#include <gp_Circ.hxx>

namespace host::occt {

// The circle a free-form curve (a B-spline or Bezier edge) runs along, if it does: files often
// store circles as rational B-splines, and the host presents those as circles and arcs. The
// circle's axis follows the curve's direction, so angles grow from `first` to `last`.
// A sample may stray from the circle by `tolerance` (model units) or a millionth of the
// radius, whichever is larger.
std::optional<gp_Circ> circleAlong(const Adaptor3d_Curve& curve, double first, double last,
                                   double tolerance);

}  // namespace host::occt
