#include "travel_heights.h"

#include <algorithm>

namespace host::cam::toolpath::detail {

namespace {

// How close a rapid may pass over material.
constexpr double kTravelGap = 1.0;  // mm

}  // namespace

TravelHeights::TravelHeights(const OperationData& operation, const Toolpath& path)
    : material_(operation.material.get()),
      toolRadius_(operation.tool ? operation.tool->diameter / 2.0 : 0.0),
      offset_(std::max(operation.retractHeightOffset, 1.0)),
      sharedRetract_(path.retractZ),
      clearance_(path.clearanceZ) {}

double TravelHeights::retractOver(const Hole& hole) const {
  if (!material_) {
    return sharedRetract_;
  }
  const double around = material_->highestAlong(hole.axis, hole.axis, toolRadius_);
  return std::min(std::max(hole.top, around) + offset_, sharedRetract_);
}

std::optional<double> TravelHeights::riseBetween(Point2 from, double fromZ, Point2 to,
                                                 double toZ) const {
  if (!material_) {
    return std::nullopt;
  }
  const double highest = material_->highestAlong(from, to, toolRadius_);
  if (highest + kTravelGap <= fromZ) {
    return std::nullopt;
  }
  return std::min(std::max({highest + offset_, fromZ, toZ}), clearance_);
}

void TravelHeights::appendApproach(std::vector<Move>& moves, Point2 to, double retractZ) const {
  if (moves.empty()) {
    moves.push_back({MoveKind::Rapid, {to.x, to.y, clearance_}, {}, 0.0});
  } else {
    const Point3 at = moves.back().to;
    if (const std::optional<double> rise = riseBetween({at.x, at.y}, at.z, to, retractZ)) {
      moves.push_back({MoveKind::Rapid, {at.x, at.y, *rise}, {}, 0.0});
      moves.push_back({MoveKind::Rapid, {to.x, to.y, *rise}, {}, 0.0});
    } else {
      moves.push_back({MoveKind::Rapid, {to.x, to.y, at.z}, {}, 0.0});
    }
  }
  moves.push_back({MoveKind::Rapid, {to.x, to.y, retractZ}, {}, 0.0});
}

}  // namespace host::cam::toolpath::detail
