#pragma once

#include "host/cam/toolpath/geometry.h"
#include "host/cam/toolpath/operation_data.h"

namespace host::cam::toolpath::detail {

// The peck depth of a pecking cycle whose operation sets none: a share of the drill diameter
// that follows how freely the material cuts, read from the cutting speed the operation runs at
// (the material presets give aluminium and plastics 100 m/min and more, brass and copper 40 to
// 100, steels 15 to 40, tool steels and hard alloys less):
//   100 m/min and more: 1.0 x D; 40 to 100: 0.75 x D; 15 to 40: 0.5 x D; below 15: 0.3 x D;
// drills under 3 mm take half of that and drills under 6 mm three quarters, as their flutes
// clog sooner. Rounded to 0.1 mm, at least 0.1 mm.
double hostPeckDepth(const ToolData& drill, double spindleSpeed);

// How far a tap's tip stays above the full-diameter depth of a blind tap-drill hole: one pitch,
// at least 0.5 mm, so that the tap's chamfer never meets the drill point and the chips it
// pushes down.
double blindTapClearance(double pitch);

// How far a tap's tip passes the exit of a through hole: the length of a machine tap's chamfer
// (form C, about three pitches), so that the last full thread is cut up to the exit.
double throughTapOvertravel(double pitch);

}  // namespace host::cam::toolpath::detail
