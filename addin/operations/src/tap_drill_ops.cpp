#include <map>
#include <tuple>

#include "creator_support.h"
#include "drill_tip_room.h"
#include "vantor/holes/decimal_rounding.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

namespace {

// Key of a tap-drill group: standard drill diameter (cm, 6 decimals), through flag and thread
// designation. The map order is the order of creation.
using TapDrillKey = std::tuple<double, bool, std::string>;
using TapDrillGroups = std::map<TapDrillKey, std::vector<DrilledHole>>;

TapDrillGroups group_by_tap_drill(const std::vector<HoleRecord>& holes) {
  TapDrillGroups groups;
  for (const HoleRecord& hole : holes) {
    if (!hole.thread_data) {
      continue;
    }
    const double drill_dia_cm = round_decimals((*hole.thread_data)[THREAD_TAP_DRILL] / 10.0, 6);
    // Records of the hole analysis have one diameter per face and are drilled through; only a
    // record whose two lists differ gets a blind drilling.
    const bool is_through = hole.actual_diameters_cm.size() == hole.all_faces.size();
    groups[{drill_dia_cm, is_through, hole.thread_designation}].push_back(
        {hole.tap_face, hole.all_faces});
  }
  return groups;
}

}  // namespace

host::core::ObjectCollection _helper_create_tap_drills(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops) {
  return run_guarded("CAM Operation (Tap Drill) Failed:", "_helper_create_tap_drills", ui, [&] {
    host::core::ObjectCollection ops = host::core::ObjectCollection::create();
    if (holes.empty()) {
      return ops;
    }

    // Every hole of the list is spot-drilled, with or without a thread match.
    Faces center_drill_faces;
    for (const HoleRecord& hole : holes) {
      center_drill_faces.insert(center_drill_faces.end(), hole.all_faces.begin(),
                                hole.all_faces.end());
    }
    if (!center_drill_faces.empty()) {
      add_spot_drill_operation(center_drill_faces, "Center Drill (Tapped Holes)", setup, mainLib,
                               material_db, ui, folder_ops, ops);
    }

    for (const auto& [key, drilled_holes] : group_by_tap_drill(holes)) {
      const auto& [drill_dia_cm, is_through, designation] = key;
      const ToolPtr drill = first_tool(mainLib, {text_criterion("tool_type", "drill"),
                                                 length_criterion("tool_diameter", drill_dia_cm)});
      if (!drill) {
        show(ui, "Warning: No STANDARD drill tool \u00F8" + fixed_text(drill_dia_cm * 10, 3) +
                     " mm found for " + designation + " in selected library. Skipping.");
        continue;
      }
      // The tip goes through the bottom of the thread's segment where the part leaves it room.
      add_deep_drilling_operations("Drill For " + designation, drill, is_through, drilled_holes,
                                   setup, material_db, ui, folder_ops, ops);
    }
    return ops;
  });
}

}  // namespace vantor
