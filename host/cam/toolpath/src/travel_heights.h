#pragma once

#include <optional>
#include <vector>

#include "host/cam/toolpath/geometry.h"
#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath::detail {

// Where one operation's tool travels between holes. Without the part's material every hole
// shares the R plane above the part's top and the tool goes straight from hole to hole. With
// it, each hole's R plane lies the retract offset above its own top (or above anything higher
// within the tool's reach around it), and the tool rises above the highest material on the way
// only where the straight move at its R plane would come near something higher.
class TravelHeights {
 public:
  TravelHeights(const OperationData& operation, const Toolpath& path);

  // The R plane over `hole`.
  double retractOver(const Hole& hole) const;

  // The height to rise to before going straight from `from` (at `fromZ`) to `to` (whose R
  // plane is `toZ`): nothing when the straight move at `fromZ` stays clear of the material.
  std::optional<double> riseBetween(Point2 from, double fromZ, Point2 to, double toZ) const;

  // Rapids from where the last move left the tool (or from the clearance height when there
  // is none) to `retractZ` over `to`, rising on the way where riseBetween says so.
  void appendApproach(std::vector<Move>& moves, Point2 to, double retractZ) const;

 private:
  const HeightField* material_;
  double toolRadius_;
  double offset_;
  double sharedRetract_;
  double clearance_;
};

}  // namespace host::cam::toolpath::detail
