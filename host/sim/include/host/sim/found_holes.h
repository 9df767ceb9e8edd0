#pragma once

// The holes the loaded add-in finds in the active setup, as the host receives them through the
// plug-in's optional `found_holes` entry (host/api/found_holes_entry.h).

#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/toolpath_engine.h"

namespace host::sim {

struct FoundHole {
  // The add-in's type text, e.g. "Simple Hole (Thread Match: M6x1.0)".
  std::string type;
  // Centimetres, largest first.
  std::vector<double> diametersCm;
  bool tapped = false;
  // "" when not tapped.
  std::string threadDesignation;
  // The hole's faces as toolpath generation reads them, in the active setup's WCS (mm), the top
  // segment's face first.
  std::vector<cam::FaceData> faces;
};

// The add-in could not say which holes it finds: no add-in is loaded, it has no `found_holes`
// entry, it found no active setup with models, or its hole recognition failed. The message says
// which.
class FoundHolesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host::sim
