#include "creator_support.h"
#include "vantor/holes/decimal_rounding.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

host::core::ObjectCollection _helper_create_chamfer_ops(const std::vector<HoleRecord>& holes,
                                                        const Ptr<host::cam::Tool>& spot_drill_tool,
                                                        const SetupPtr& setup,
                                                        const MaterialRecord& material_db,
                                                        const UiPtr& ui,
                                                        const OperationsPtr& folder_ops) {
  return run_guarded("CAM Operation (Chamfer) Failed:", "_helper_create_chamfer_ops", ui, [&] {
    host::core::ObjectCollection ops = host::core::ObjectCollection::create();
    if (holes.empty() || !spot_drill_tool) {
      return ops;
    }

    const Ptr<host::cam::CAMParameter> dia_param =
        spot_drill_tool->parameters()->itemByName("tool_diameter");
    if (!dia_param) {
      show(ui, "Error: Could not read tool_diameter from Chamfer tool '" + spot_drill_tool->name() +
                   "'.");
      return ops;
    }
    const double spot_dia_mm = parameter_number(dia_param) * 10.0;

    // A hole's top face is chamfered when the spot drill is at least as wide as it.
    Faces chamfer_faces;
    for (const HoleRecord& hole : holes) {
      if (hole.all_faces.empty()) {
        continue;
      }
      const FacePtr& top_face = hole.all_faces.front();
      const double top_dia_mm = round_decimals(face_diameter_cm(top_face) * 10.0, 6);
      if (top_dia_mm <= spot_dia_mm + 1e-06) {
        chamfer_faces.push_back(top_face);
      }
    }
    if (chamfer_faces.empty()) {
      return ops;
    }

    const InputPtr opIn =
        create_operation_input(setup, "drill", spot_drill_tool,
                               "Chamfer (G82) \u00F8" + fixed_text(spot_dia_mm, 2) + " mm");
    set_expression(opIn, "cycleType", "'counter-boring'");
    set_expression(opIn, "dwellingPeriod", "2 s");
    set_expression(opIn, "holeMode", "'selection-faces'");
    set_faces(opIn, "holeFaces", chamfer_faces);
    set_expression(opIn, "bottomHeight_mode", "'to chamfer width'");
    set_expression(opIn, "toChamferWidth", "0.1 mm");
    set_expression(opIn, "topHeight_mode", "'from hole top'");
    set_expression(opIn, "topHeight_offset", "0 mm");
    _apply_feeds_and_speeds(opIn, spot_drill_tool, material_db, "Drilling", ui);
    add_operation(folder_ops, opIn, ops);
    return ops;
  });
}

}  // namespace vantor
