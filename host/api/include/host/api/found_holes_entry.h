#pragma once

// An optional entry point of an add-in plug-in, beside `run` and `stop`: the host asks the
// add-in which holes it finds in the active setup of the document in front, to show them in its
// own views (a hole map). The add-in runs its own hole recognition and hands each hole to the
// host's callback. Header only: the host and the plug-in share these types without linking
// each other.

#include <cstddef>

#include "host/api/fusion/brep.h"

namespace host::addin {

// The symbol the host looks up in the plug-in.
inline constexpr const char* FOUND_HOLES_ENTRY = "found_holes";

// One found hole, as the add-in classified it. Every pointer is valid only while the callback
// runs: a host that wants more than the values copies them.
struct FoundHoleData {
  // The add-in's type text, as its report shows it, e.g. "Counterbore (Thread Match: M8x1.25)".
  const char* type;
  // The diameters of the hole's segments, centimetres, largest first.
  const double* diameters_cm;
  std::size_t diameter_count;
  // Whether the add-in matched the hole to a thread, and the thread's designation ("" if not).
  bool tapped;
  const char* thread_designation;
  // The hole's cylindrical faces, the host's own objects, the top segment's face first.
  const fusion::BRepFace* const* faces;
  std::size_t face_count;
};

// What the entry returns.
enum FoundHolesStatus : int {
  // Every found hole went to the callback (possibly none).
  FOUND_HOLES_OK = 0,
  // No document, CAM product, active setup or models: nothing to look at.
  FOUND_HOLES_NO_SETUP = 1,
  // The hole recognition failed; no hole went to the callback.
  FOUND_HOLES_ANALYSIS_FAILED = 2,
  // Anything else failed inside the add-in.
  FOUND_HOLES_FAILED = 3,
};

extern "C" {
// Called once per hole, in the add-in's order. Must not throw.
using FoundHoleCallback = void (*)(void* host_data, const FoundHoleData* hole);
// The entry: `int found_holes(FoundHoleCallback callback, void* host_data)`, returning a
// FoundHolesStatus. It shows no message box and lets nothing escape.
using FoundHolesEntry = int (*)(FoundHoleCallback callback, void* host_data);
}

}  // namespace host::addin
