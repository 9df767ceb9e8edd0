#include <cmath>
#include <optional>
#include <string>

#include "creator_support.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

namespace {

// Tolerance (mm) of the comparison of an end mill with a bore, as the Hole Maker compares the
// roughing end mill with a counterbore.
constexpr double BORE_FIT_EPSILON_MM = 0.000001;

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

// The bores the finishing end mill can enter: those strictly wider than it. For the rest, one
// warning that names the smallest bore, and they keep their roughing pass alone.
Faces bores_the_finishing_mill_enters(const Faces& bore_faces, double finishing_dia_mm,
                                      const UiPtr& ui) {
  Faces finish_faces;
  std::optional<double> smallest_left_out_mm;
  for (const FacePtr& face : bore_faces) {
    const double bore_dia_mm = face_diameter_cm(face) * 10.0;
    if (bore_dia_mm > finishing_dia_mm + BORE_FIT_EPSILON_MM) {
      finish_faces.push_back(face);
    } else if (!smallest_left_out_mm || bore_dia_mm < *smallest_left_out_mm) {
      smallest_left_out_mm = bore_dia_mm;
    }
  }
  if (smallest_left_out_mm) {
    show(ui, "Warning: Finishing End Mill \u00F8" + fixed_text(finishing_dia_mm, 2) +
                 " mm does not fit the smallest bore (\u00F8" +
                 fixed_text(*smallest_left_out_mm, 2) + " mm). Skipping Finishing for " +
                 std::to_string(bore_faces.size() - finish_faces.size()) + " of " +
                 std::to_string(bore_faces.size()) + " bore(s).");
  }
  return finish_faces;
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
          const Faces finish_faces =
              bores_the_finishing_mill_enters(rough_faces, finishing_dia_mm, ui);
          if (!finish_faces.empty()) {
            add_finishing(finish_faces, finishingTool, setup, material_db, ui, folder_ops, ops);
          }
        }
        return ops;
      });
}

}  // namespace vantor
