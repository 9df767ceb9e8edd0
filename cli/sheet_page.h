#pragma once

// The HTML setup sheet of the active setup's program, as `vantor make --sheet` writes it.

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"
#include "host/post/hole_map_svg.h"
#include "host_session.h"
#include "program_outputs.h"

namespace vantor::cli {

// The page for `toolpaths` on `outline`; the holes are described as the add-in finds them when
// it can say (a sheet without those descriptions still lists every machined hole).
std::string setup_sheet_page(HostSession& session, const host::sim::SimSetup& setup,
                             const ProgramOutputs& outputs, const host::post::PartOutline& outline,
                             const std::vector<host::cam::toolpath::GenerationResult>& toolpaths);

// "2026-12-15 05:20 UTC": now, or the time $SOURCE_DATE_EPOCH gives (for reproducible pages).
std::string sheet_date();

}  // namespace vantor::cli
