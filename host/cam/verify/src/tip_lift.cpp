#include "host/cam/verify/tip_lift.h"

namespace host::cam::verify {

std::optional<toolpath::Toolpath> withTipLifted(const toolpath::Toolpath& path, int hole,
                                                double breakThrough) {
  if (!path.cycle || hole < 0 || static_cast<std::size_t>(hole) >= path.cycle->points.size() ||
      static_cast<std::size_t>(hole) >= path.holes.size() || !(breakThrough >= 0.0)) {
    return std::nullopt;
  }
  toolpath::Toolpath lifted = path;
  toolpath::CyclePoint& point = lifted.cycle->points[static_cast<std::size_t>(hole)];
  point.z += breakThrough + kTipMarginAboveFace;
  if (point.z >= path.holes[static_cast<std::size_t>(hole)].top || point.z >= point.retractZ) {
    return std::nullopt;  // nothing of the hole would be drilled
  }
  return lifted;
}

}  // namespace host::cam::verify
