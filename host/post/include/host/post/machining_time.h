#pragma once

#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

// The machine the estimate assumes.
struct MachineModel {
  double rapidRate = 10000.0;      // mm/min on every axis
  double toolChangeSeconds = 8.0;  // chip to chip
  double peckRelief = 0.5;         // mm a chip-breaking peck backs off
};

// Seconds one toolpath takes: feed moves at their feeds, rapids at the rapid rate, dwells, from
// the clearance height above the first hole back to the clearance height. Tool changes are not
// included.
double machiningSeconds(const cam::toolpath::Toolpath& path, const MachineModel& machine);

}  // namespace host::post
