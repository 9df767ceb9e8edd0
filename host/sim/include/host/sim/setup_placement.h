#pragma once

// Where a setup's part lies: its solid bodies as the assembly places them, and the motion from
// model coordinates into the setup's work coordinate system. The host's own readings of the
// part in the WCS (heights for toolpaths, the bodies a program is checked against) start here.

#include <vector>

#include <gp_Trsf.hxx>

#include "host/api/fusion/brep.h"
#include "host/sim/documents.h"

namespace host::sim {

// The setup's bodies, and the bodies of its occurrences where the assembly places them (a plain
// occurrence lists its component's bodies in component coordinates; its proxy in the root
// context has them placed), model coordinates (cm).
std::vector<core::Ptr<fusion::BRepBody>> placedBodies(const SimSetup& setup);

// Model coordinates (cm) to the setup's work coordinate system (cm).
gp_Trsf modelToWcs(const SimSetup& setup);

}  // namespace host::sim
