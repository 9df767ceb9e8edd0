#pragma once

// Room for a drill's tip below the deepest segment of a hole. A hole's deepest segment is
// drilled with the tip through its bottom, so that the full diameter reaches the bottom. Where
// the bottom opens onto the part's underside the tip comes out into the open, and below a blind
// hole's floor the material holds it; where the tip would break into another face of the part
// (a pocket under a thin floor, the far side of the part), it is stopped TIP_MARGIN_MM above
// that face.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "creator_support.h"

namespace vantor::operations_detail {

// How far (mm) a drill's tip stays above a face of the part it would otherwise break into:
// enough for the tool length and zero setting of a shop's machine, and for the burr a tip
// pushes ahead of it, not to open the face.
inline constexpr double TIP_MARGIN_MM = 0.5;

// The faces a drilling operation takes for one hole (all of them for a tap drill, the one
// segment for a plain drill) and the hole's deepest face, whose bottom the tip goes through.
struct DrilledHole {
  FacePtr deepest_face;
  Faces faces;
};

// One drilling operation's worth of holes: the depth (mm below the deepest face's bottom) the
// tip is stopped at, or nothing when the tip goes through the bottom as usual.
struct TipGroup {
  std::optional<double> stopped_tip_depth_mm;
  Faces faces;
};

// Splits holes drilled through their bottom with `drill` by the room below them: first the
// holes whose material holds the whole tip (one group, in the given order), then the holes whose
// tip must be stopped, one group per depth, the deepest first. `setup` gives the drilling
// direction (against its Z axis). Failing host calls propagate.
std::vector<TipGroup> split_by_tip_room(const std::vector<DrilledHole>& holes, const ToolPtr& drill,
                                        const SetupPtr& setup);

// The deep-drilling operations of one drill group named `name`: for a blind group one
// operation with the tip kept above the bottom; for a through group one per room group of
// `split_by_tip_room`, a stopped one named "<name> - tip held 0.5 mm above the face below",
// with no break-through and the bottom offset that stops the tip (negative: below the bottom).
// Each added operation goes into `ops`.
void add_deep_drilling_operations(const std::string& name, const ToolPtr& drill, bool is_through,
                                  const std::vector<DrilledHole>& holes, const SetupPtr& setup,
                                  const MaterialRecord& material_db, const UiPtr& ui,
                                  const OperationsPtr& folder_ops,
                                  host::core::ObjectCollection& ops);

}  // namespace vantor::operations_detail
