#pragma once

// Opening a STEP part in the session's host with its setup's work coordinate system, as the
// commands that press a button on a part do it.

#include <filesystem>
#include <optional>

#include "host_session.h"
#include "vector_option.h"

namespace vantor::cli {

struct PartPlacement {
  // The work coordinate system of the part's setup, in the part's model coordinates: origin in
  // millimetres, axes as directions. Unset ones follow the host's defaults.
  std::optional<Triple> origin_mm;
  std::optional<Triple> z_axis;
  std::optional<Triple> x_axis;
};

// Opens the part with one active setup "Setup1". False, after one line on stderr, when the file
// cannot be read or the axes do not form a coordinate system.
bool open_part(HostSession& session, const std::filesystem::path& part,
               const PartPlacement& placement);

// Puts the setup's work coordinate system back where `open_part` put it with `placement`
// (a placement that opened the part is valid).
void place_as_opened(host::sim::SimSetup& setup, const PartPlacement& placement);

}  // namespace vantor::cli
