#include <cmath>

#include "creator_support.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

namespace {

ToolPtr flat_end_mill(const LibraryPtr& mainLib, double diameter_cm) {
  return first_tool(mainLib, {text_criterion("tool_type", "flat end mill"),
                              length_criterion("tool_diameter", diameter_cm)});
}

InputPtr bore_input(const SetupPtr& setup, const ToolPtr& tool, const std::string& name,
                    const Faces& faces) {
  const InputPtr opIn = create_operation_input(setup, "bore", tool, name);
  set_expression(opIn, "holeMode", "'selection-faces'");
  set_faces(opIn, "circularFaces", faces);
  set_expression(opIn, "topHeight_mode", "'from hole top'");
  set_expression(opIn, "topHeight_offset", "0 mm");
  set_expression(opIn, "bottomHeight_mode", "'from hole bottom'");
  set_expression(opIn, "bottomHeight_offset", "0 mm");
  return opIn;
}

void add_roughing(const Faces& faces, const ToolPtr& tool, const SetupPtr& setup,
                  const MaterialRecord& material_db, const UiPtr& ui,
                  const OperationsPtr& folder_ops, host::core::ObjectCollection& ops) {
  const InputPtr opIn = bore_input(setup, tool, "Roughing (Bore)", faces);
  set_expression(opIn, "tolerance", "0.1 mm");
  if (has_parameter(opIn, "useStockToLeave")) {
    set_expression(opIn, "useStockToLeave", "true");
    // The host brings in the parameters that depend on the switch when it next processes its
    // events; stockToLeave is looked up only after that.
    host::core::doEvents();
    if (has_parameter(opIn, "stockToLeave")) {
      set_expression(opIn, "stockToLeave", "0.2 mm");
    }
  }
  _apply_feeds_and_speeds(opIn, tool, material_db, "Milling", ui);
  add_operation(folder_ops, opIn, ops);
}

void add_finishing(const Faces& faces, const ToolPtr& tool, const SetupPtr& setup,
                   const MaterialRecord& material_db, const UiPtr& ui,
                   const OperationsPtr& folder_ops, host::core::ObjectCollection& ops) {
  const InputPtr opIn = bore_input(setup, tool, "Finishing (Bore)", faces);
  set_expression(opIn, "plungeAngle", "4 deg");
  set_expression(opIn, "useStockToLeave", "false");
  _apply_feeds_and_speeds(opIn, tool, material_db, "Milling", ui);
  add_operation(folder_ops, opIn, ops);
}

}  // namespace

host::core::ObjectCollection _helper_create_bore_milling_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, double roughing_dia_mm, double finishing_dia_mm,
    const UiPtr& ui, const OperationsPtr& folder_ops) {
  return run_guarded(
      "CAM Operation (Bore Milling) Failed:", "_helper_create_bore_milling_ops", ui, [&] {
        host::core::ObjectCollection ops = host::core::ObjectCollection::create();
        if (holes.empty()) {
          return ops;
        }

        const double roughing_dia_cm = roughing_dia_mm / 10.0;
        const double finishing_dia_cm = finishing_dia_mm / 10.0;
        const ToolPtr roughingTool = flat_end_mill(mainLib, roughing_dia_cm);
        if (!roughingTool) {
          show(ui, "Warning: Roughing End Mill \u00F8" + fixed_text(roughing_dia_mm, 2) +
                       " mm not found in selected library. Skipping Bore Milling.");
          return ops;
        }
        // Diameters this close are one end mill: the library is not asked twice.
        const ToolPtr finishingTool = std::fabs(finishing_dia_cm - roughing_dia_cm) < 1e-06
                                          ? roughingTool
                                          : flat_end_mill(mainLib, finishing_dia_cm);

        // Only the top face of each counterbore is bored.
        Faces rough_faces;
        for (const HoleRecord& hole : holes) {
          if (!hole.all_faces.empty()) {
            rough_faces.push_back(hole.all_faces.front());
          }
        }
        if (rough_faces.empty()) {
          return ops;
        }
        add_roughing(rough_faces, roughingTool, setup, material_db, ui, folder_ops, ops);
        // A missing finishing end mill is not reported: the roughing pass alone is made.
        if (finishingTool) {
          add_finishing(rough_faces, finishingTool, setup, material_db, ui, folder_ops, ops);
        }
        return ops;
      });
}

}  // namespace vantor
