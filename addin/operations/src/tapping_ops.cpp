#include <map>
#include <tuple>

#include "creator_support.h"
#include "materials/number_text.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

namespace {

// Key of a tapping group: designation, nominal diameter (cm) and pitch (cm), both unrounded.
// The map order (designation by character code first) is the order of creation.
using ThreadKey = std::tuple<std::string, double, double>;
using ThreadGroups = std::map<ThreadKey, Faces>;

ThreadGroups group_by_thread(const std::vector<HoleRecord>& holes) {
  ThreadGroups grouped_by_thread;
  for (const HoleRecord& hole : holes) {
    if (!hole.thread_data || !hole.tap_face) {
      continue;
    }
    const ThreadRow& row = *hole.thread_data;
    grouped_by_thread[{hole.thread_designation, row[THREAD_NOMINAL] / 10.0,
                       row[THREAD_PITCH] / 10.0}]
        .push_back(hole.tap_face);
  }
  return grouped_by_thread;
}

}  // namespace

host::core::ObjectCollection _helper_create_tapping_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops) {
  return run_guarded("CAM Operation (Tapping) Failed:", "_helper_create_tapping_ops", ui, [&] {
    host::core::ObjectCollection ops = host::core::ObjectCollection::create();
    if (holes.empty()) {
      return ops;
    }

    for (const auto& [key, faces] : group_by_thread(holes)) {
      const auto& [designation, nominal_dia_cm, pitch_cm] = key;
      const ToolPtr tap = first_tool(mainLib, {text_criterion("tool_type", "tap right hand"),
                                               length_criterion("tool_diameter", nominal_dia_cm),
                                               length_criterion("tool_threadPitch", pitch_cm)});
      if (!tap) {
        show(ui, "Warning: Tool for " + designation + " (\u00F8" +
                     fixed_text(nominal_dia_cm * 10, 2) + ", P" + fixed_text(pitch_cm * 10, 2) +
                     ") not found in selected library. Skipping Tapping.");
        continue;
      }

      const InputPtr opIn = create_operation_input(setup, "drill", tap, "Tap " + designation);
      set_expression(opIn, "cycleType", "'right-tapping'");
      set_expression(opIn, "holeMode", "'selection-faces'");
      set_faces(opIn, "holeFaces", faces);
      set_expression(opIn, "bottomHeight_mode", "'from hole bottom'");
      set_expression(opIn, "bottomHeight_offset", "0 mm");
      set_expression(opIn, "breakThroughDepth", "0 mm");
      _apply_feeds_and_speeds(opIn, tap, material_db, "Tapping", ui);

      const Ptr<host::cam::OperationBase> new_op = add_to(folder_ops, opIn);
      if (!new_op) {
        show(ui, "Failed to add Tapping operation for " + designation);
        continue;
      }
      // The pitch is written on the added operation, not on its input; an operation without
      // the parameter keeps the host's own pitch.
      if (const Ptr<host::cam::CAMParameter> pitch =
              new_op->parameters()->itemByName("threadPitch")) {
        pitch->expression(materials::number_text(pitch_cm) + " cm");
      }
      ops.add(new_op);
    }
    return ops;
  });
}

}  // namespace vantor
