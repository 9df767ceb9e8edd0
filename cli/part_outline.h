#pragma once

// The outline of a setup's part seen from above in the setup's WCS (mm): the rectangle that
// bounds its models, for the hole map.

#include <vector>

#include "host/post/hole_map_svg.h"
#include "host/sim/documents.h"

namespace vantor::cli {

std::vector<std::vector<host::post::Point2>> part_outline_in_wcs(const host::sim::SimSetup& setup);

}  // namespace vantor::cli
