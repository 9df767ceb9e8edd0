#include <map>
#include <utility>

#include "creator_support.h"
#include "drill_tip_room.h"
#include "vantor/holes/decimal_rounding.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

namespace {

// Faces drilled by one operation: same diameter (cm, 6 decimals) and same through flag. The map
// order is the order of creation: smaller diameters first, blind before through.
using DrillGroups = std::map<std::pair<double, bool>, Faces>;

DrillGroups group_by_diameter(const std::vector<HoleRecord>& holes) {
  DrillGroups op_groups;
  for (const HoleRecord& hole : holes) {
    for (const HoleSegment& segment : hole.is_through_segments) {
      const double diameter_cm = round_decimals(face_diameter_cm(segment.face), 6);
      op_groups[{diameter_cm, segment.is_through}].push_back(segment.face);
    }
  }
  return op_groups;
}

}  // namespace

host::core::ObjectCollection _helper_create_drilling_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops) {
  return run_guarded(
      "CAM Operation (Normal Drill) Failed:", "_helper_create_drilling_ops", ui, [&] {
        host::core::ObjectCollection ops = host::core::ObjectCollection::create();
        if (holes.empty()) {
          return ops;
        }

        Faces center_drill_faces;
        for (const HoleRecord& hole : holes) {
          center_drill_faces.insert(center_drill_faces.end(), hole.all_faces.begin(),
                                    hole.all_faces.end());
        }
        if (!center_drill_faces.empty()) {
          add_spot_drill_operation(center_drill_faces, "Center Drill (Normal Holes)", setup,
                                   mainLib, material_db, ui, folder_ops, ops);
        }

        for (const auto& [key, faces] : group_by_diameter(holes)) {
          const auto& [diameter_cm, is_through] = key;
          const std::string diameter_mm = fixed_text(diameter_cm * 10, 3);
          const ToolPtr drill =
              first_tool(mainLib, {text_criterion("tool_type", "drill"),
                                   length_criterion("tool_diameter", diameter_cm)});
          if (!drill) {
            show(ui, "Warning: No drill tool \u00F8" + diameter_mm +
                         " mm found in selected library. Skipping.");
            continue;
          }
          // A through segment is a hole's deepest: its tip goes through the bottom where the
          // part leaves it room.
          std::vector<DrilledHole> segments;
          for (const FacePtr& face : faces) {
            segments.push_back({face, {face}});
          }
          add_deep_drilling_operations("Drill \u2300" + diameter_mm + " mm", drill, is_through,
                                       segments, setup, material_db, ui, folder_ops, ops);
        }
        return ops;
      });
}

}  // namespace vantor
