#include "hole_searcher_dialog.h"

#include <string>

#include "vantor/addin_state.h"
#include "vantor/holes/cam_context.h"
#include "vantor/holes/hole_analysis.h"
#include "vantor/holes/hole_report.h"

namespace vantor {

namespace {

std::string report_for_active_setup(const host::core::Ptr<host::core::Application>& app) {
  const auto context = _helper_get_cam_context(app);
  if (!context) {
    return "Error: Please open a file, activate CAM workspace and a Setup with models.";
  }
  const auto& setup = context->setup;
  const auto analysis_data_list = _helper_analyze_all_holes(
      setup, setup->models(), context->setup_z_axis, context->modelToWcsTransform, context->ui);
  if (!analysis_data_list || analysis_data_list->empty()) {
    return "Hole Searcher Results (Setup: " + setup->name() + ")\nNo accessible holes found...";
  }
  return _helper_get_hole_report_string(*analysis_data_list, setup->name());
}

}  // namespace

void build_hole_searcher_dialog(const host::core::Ptr<host::core::Command>& cmd,
                                const host::core::Ptr<host::core::CommandInputs>& inputs,
                                const host::core::Ptr<host::core::Application>& app) {
  inputs->addImageCommandInput("searcherLogoImage", "", RESOURCES_DIR + "/iconSearch.png");

  // The analysis runs each time the dialog opens, so the report always shows the setup as it
  // is now.
  const std::string report_string = report_for_active_setup(app);
  inputs->addTextBoxCommandInput("hole_results_textbox", "", report_string, 20, true);

  // Nothing to confirm or undo: one button that closes the dialog.
  cmd->okButtonText("Close");
  cmd->isCancelButtonDisplayed(false);
}

}  // namespace vantor
