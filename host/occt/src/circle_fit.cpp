#include "circle_fit.h"

#include <algorithm>
#include <cmath>

#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>

namespace host::occt {

namespace {

// Samples checked against the fitted circle, besides the three it is fitted through.
constexpr int kSamples = 24;
// Deviation allowed relative to the radius: far above a rational spline's rounding, far below
// anything a machinist could see.
constexpr double kRelativeTolerance = 1e-6;

}  // namespace

std::optional<gp_Circ> circleAlong(const Adaptor3d_Curve& curve, double first, double last,
                                   double tolerance) {
  const double span = last - first;
  if (!(span > 0.0)) {
    return std::nullopt;
  }
  // Three points spread over the curve; for a closed curve the ends coincide, so thirds.
  const gp_Pnt a = curve.Value(first);
  const gp_Pnt b = curve.Value(first + span / 3.0);
  const gp_Pnt c = curve.Value(first + 2.0 * span / 3.0);
  const GC_MakeCircle fit(a, b, c);
  if (!fit.IsDone()) {
    return std::nullopt;  // collinear
  }
  const gp_Circ circle = fit.Value()->Circ();
  const gp_Pnt& center = circle.Location();
  const gp_Dir& normal = circle.Axis().Direction();
  const double allowed = std::max(tolerance, kRelativeTolerance * circle.Radius());
  for (int i = 0; i <= kSamples; ++i) {
    const gp_Pnt p = curve.Value(first + span * i / kSamples);
    const gp_Vec offset(center, p);
    if (std::abs(offset.Magnitude() - circle.Radius()) > allowed ||
        std::abs(offset.Dot(gp_Vec(normal))) > allowed) {
      return std::nullopt;
    }
  }
  return circle;
}

}  // namespace host::occt
