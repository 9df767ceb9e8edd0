#include "drilling_depths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::cam::toolpath::detail {

double hostPeckDepth(const ToolData& drill, double spindleSpeed) {
  const double cuttingSpeed = std::numbers::pi * drill.diameter * spindleSpeed / 1000.0;  // m/min
  double share = 0.3;
  if (cuttingSpeed >= 100.0) {
    share = 1.0;
  } else if (cuttingSpeed >= 40.0) {
    share = 0.75;
  } else if (cuttingSpeed >= 15.0) {
    share = 0.5;
  }
  if (drill.diameter < 3.0) {
    share *= 0.5;
  } else if (drill.diameter < 6.0) {
    share *= 0.75;
  }
  return std::max(std::round(drill.diameter * share * 10.0) / 10.0, 0.1);
}

double blindTapClearance(double pitch) {
  return std::max(pitch, 0.5);
}

double throughTapOvertravel(double pitch) {
  return 3.0 * pitch;
}

}  // namespace host::cam::toolpath::detail
