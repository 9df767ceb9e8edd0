#include "hole_maker_run.h"

#include <string>

#include "checked.h"
#include "generation_outcome.h"
#include "hole_maker_options.h"
#include "hole_partition.h"
#include "toolpath_progress.h"
#include "vantor/holes/cam_context.h"
#include "vantor/holes/fixed_text.h"
#include "vantor/holes/hole_analysis.h"
#include "vantor/operations/operations.h"

namespace vantor {

namespace {

using namespace host::core;

constexpr double MM_PER_CM = 10.0;

void collect(ObjectCollection& all_ops_to_generate, const ObjectCollection& created) {
  for (const auto& operation : created) {
    all_ops_to_generate.add(operation);
  }
}

// Creates the operations of every group that has work, in the fixed order drilling, tapping,
// thread cutting, bore milling, each group in its own folder.
void create_grouped_operations(const HolePartition& groups, const HoleMakerOptions& options,
                               const CamContext& context, ObjectCollection& all_ops_to_generate) {
  const auto& setup = context.setup;
  const auto& mainLib = options.mainLib;
  const auto& material_db = options.material_db;
  const auto& ui = context.ui;
  const PartitionOptions& flags = options.partition;

  if (flags.do_normal_drilling && !groups.normal_holes_list.empty()) {
    const auto folder_ops = _get_folder_ops_list(setup, "Drilling");
    collect(all_ops_to_generate, _helper_create_drilling_ops(groups.normal_holes_list, setup,
                                                             mainLib, material_db, ui, folder_ops));
  }
  if (flags.do_tapping && !groups.tapped_holes_for_tapping.empty()) {
    const auto folder_ops = _get_folder_ops_list(setup, "Tapping (H6)");
    collect(all_ops_to_generate, _helper_create_tap_drills(groups.tapped_holes_for_tapping, setup,
                                                           mainLib, material_db, ui, folder_ops));
    collect(all_ops_to_generate, _helper_create_tapping_ops(groups.tapped_holes_for_tapping, setup,
                                                            mainLib, material_db, ui, folder_ops));
  }
  if (flags.do_thread_cut && !groups.tapped_holes_for_cutting.empty()) {
    const auto folder_ops = _get_folder_ops_list(setup, "Thread Cutting");
    collect(all_ops_to_generate, _helper_create_tap_drills(groups.tapped_holes_for_cutting, setup,
                                                           mainLib, material_db, ui, folder_ops));
    collect(all_ops_to_generate,
            _helper_create_thread_milling_ops(groups.tapped_holes_for_cutting, setup, mainLib,
                                              material_db, ui, folder_ops));
  }
  if (flags.do_bore_milling && !groups.counterbore_holes_for_boring.empty()) {
    const auto folder_ops = _get_folder_ops_list(setup, "Bore Milling");
    collect(all_ops_to_generate,
            _helper_create_bore_milling_ops(groups.counterbore_holes_for_boring, setup, mainLib,
                                            material_db, flags.roughing_dia_mm,
                                            options.finishing_dia_mm, ui, folder_ops));
  }
}

// One chamfer operation at the setup's top level for every hole the spot drill of the typed
// diameter can chamfer; without such a spot drill a warning, and the run goes on.
void create_chamfers(const std::vector<HoleRecord>& analysis_results_list,
                     const HoleMakerOptions& options, const CamContext& context,
                     ObjectCollection& all_ops_to_generate) {
  const auto& setup = context.setup;
  const auto folder_ops = checked(setup->operations(), "Setup.operations");
  const double chamfer_dia_cm = options.chamfer_dia_mm / MM_PER_CM;
  const auto spot_drills = _helper_query_tools(
      options.mainLib, {{"tool_type", ValueInput::createByString("spot drill")},
                        {"tool_diameter", ValueInput::createByReal(chamfer_dia_cm)}});
  if (spot_drills.empty()) {
    checked(context.ui, "CamContext.ui")
        ->messageBox("Warning: Spot Drill ø" + fixed_text(options.chamfer_dia_mm, 2) +
                     " mm (for Chamfer) not found in selected library. Skipping Chamfer.");
    return;
  }
  const auto& chamferTool = spot_drills.front();
  collect(all_ops_to_generate,
          _helper_create_chamfer_ops(analysis_results_list, chamferTool, setup, options.material_db,
                                     context.ui, folder_ops));
}

}  // namespace

void run_hole_maker(const Ptr<Application>& app, const Ptr<CommandInputs>& inputs,
                    const Ptr<UserInterface>& ui) {
  const auto options = read_hole_maker_options(checked(inputs, "Command.commandInputs"), ui);
  if (!options) {
    return;
  }

  const auto context = _helper_get_cam_context(app);
  if (!context) {
    return;  // the context lookup has said what is missing
  }
  const auto& setup = context->setup;

  const auto analysis_results_list = _helper_analyze_all_holes(
      setup, setup->models(), context->setup_z_axis, context->modelToWcsTransform, context->ui);
  if (!analysis_results_list || analysis_results_list->empty()) {
    ui->messageBox("No accessible holes found.");
    return;
  }

  const HolePartition groups = partition_holes(*analysis_results_list, options->partition);

  ObjectCollection all_ops_to_generate = ObjectCollection::create();
  create_grouped_operations(groups, *options, *context, all_ops_to_generate);
  if (options->do_chamfer) {
    create_chamfers(*analysis_results_list, *options, *context, all_ops_to_generate);
  }

  if (all_ops_to_generate.count() == 0) {
    ui->messageBox("No operations created. Check selections, hole types, and tool availability.");
    return;
  }

  if (!generate_toolpaths_with_progress(context->cam, all_ops_to_generate, ui)) {
    return;  // cancelled: the operations stay, no final message
  }
  ui->messageBox(
      final_message(all_ops_to_generate.count(), operations_without_toolpath(all_ops_to_generate)));
}

}  // namespace vantor
