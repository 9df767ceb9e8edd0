#pragma once

#include <memory>
#include <optional>

#include "host/cam/toolpath/height_field.h"
#include "host/sim/documents.h"

namespace host::sim {

// A setup's models (bodies and the bodies of occurrences, placed as the assembly places them)
// as toolpath generation measures them in the setup's WCS, in millimetres.
struct PartInWcs {
  // The highest point; nothing when the setup has no solid.
  std::optional<double> top;
  // The material seen from above; null when the setup has no solid or its surfaces could not
  // be meshed.
  std::shared_ptr<const cam::toolpath::HeightField> heights;
};

PartInWcs partInWcs(const SimSetup& setup);

}  // namespace host::sim
