#pragma once

// The part of a setup seen from above in the setup's WCS (mm): its visible and hidden edges,
// for the hole map and the setup sheet.

#include "host/post/hole_map_svg.h"
#include "host/sim/documents.h"

namespace vantor::cli {

host::post::PartOutline part_outline_in_wcs(const host::sim::SimSetup& setup);

}  // namespace vantor::cli
