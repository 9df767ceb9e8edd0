#pragma once

// The solid bodies of a setup's models (bodies, and the bodies of assembly occurrences where the
// assembly places them) in the setup's work coordinate system, in millimetres: what a program
// for the setup is checked against.

#include <vector>

#include "host/cam/verify/part_grid.h"
#include "host/sim/sim_host.h"

namespace vantor::cli {

std::vector<host::cam::verify::SetupBody> setup_bodies_in_wcs(const host::sim::SimSetup& setup);

}  // namespace vantor::cli
