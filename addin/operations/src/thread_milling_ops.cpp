#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "creator_support.h"
#include "materials/number_text.h"
#include "vantor/holes/fixed_text.h"

namespace vantor {

using namespace operations_detail;

namespace {

// One thread size to mill: designation, nominal diameter, pitch and standard drill diameter,
// all in cm and unrounded. The map order (designation by character code first) is the order of
// creation.
struct ThreadSize {
  std::string designation;
  double nominal_dia_cm;
  double pitch_cm;
  double drill_dia_cm;
  auto key() const { return std::tie(designation, nominal_dia_cm, pitch_cm, drill_dia_cm); }
  bool operator<(const ThreadSize& other) const { return key() < other.key(); }
};
using ThreadGroups = std::map<ThreadSize, Faces>;

ThreadGroups group_by_thread(const std::vector<HoleRecord>& holes) {
  ThreadGroups grouped_by_thread;
  for (const HoleRecord& hole : holes) {
    if (!hole.thread_data || !hole.tap_face) {
      continue;
    }
    const ThreadRow& row = *hole.thread_data;
    grouped_by_thread[{hole.thread_designation, row[THREAD_NOMINAL] / 10.0,
                       row[THREAD_PITCH] / 10.0, row[THREAD_TAP_DRILL] / 10.0}]
        .push_back(hole.tap_face);
  }
  return grouped_by_thread;
}

// The largest of the library's thread mills that is strictly narrower than the hole it enters,
// which is drilled at the tap-drill diameter (a mill as wide as the thread itself would not get
// in); among equal diameters the one the library returned first. Null when none fits (tools
// without a diameter never do).
ToolPtr widest_fitting_mill(const std::vector<ToolPtr>& mills, double drilled_dia_cm) {
  std::vector<std::pair<ToolPtr, double>> valid_tools_with_dia;
  for (const ToolPtr& tool : mills) {
    const Ptr<host::cam::CAMParameter> dia_param = tool->parameters()->itemByName("tool_diameter");
    if (!dia_param) {
      continue;
    }
    const double tool_dia_cm = parameter_number(dia_param);
    if (tool_dia_cm < drilled_dia_cm) {
      valid_tools_with_dia.emplace_back(tool, tool_dia_cm);
    }
  }
  if (valid_tools_with_dia.empty()) {
    return nullptr;
  }
  std::stable_sort(valid_tools_with_dia.begin(), valid_tools_with_dia.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return valid_tools_with_dia.front().first;
}

// Builds, checks and adds the operation of one thread size. A missing pitch or offset parameter
// and a negative offset each show their message and skip the size.
void add_thread_milling_operation(const ThreadSize& thread, const Faces& faces,
                                  const ToolPtr& best_tool, const SetupPtr& setup,
                                  const MaterialRecord& material_db, const UiPtr& ui,
                                  const OperationsPtr& folder_ops,
                                  host::core::ObjectCollection& all_ops_to_generate) {
  const std::string& designation = thread.designation;
  const InputPtr opIn =
      create_operation_input(setup, "thread", best_tool, "Thread (Mill) " + designation);
  set_expression(opIn, "holeMode", "'selection-faces'");
  set_faces(opIn, "circularFaces", faces);

  const Ptr<host::cam::CAMParameters> params = opIn->parameters();
  const Ptr<host::cam::CAMParameter> pitch = params->itemByName("threadPitch");
  if (!pitch) {
    show(ui, "Could not find API parameter 'threadPitch' for " + designation);
    return;
  }
  pitch->expression(materials::number_text(thread.pitch_cm) + " cm");

  const double offset_val_cm = (thread.nominal_dia_cm / 2.0) - (thread.drill_dia_cm / 2.0);
  const Ptr<host::cam::CAMParameter> offset = params->itemByName("pitchDiameterOffset");
  if (!offset) {
    show(ui, "Could not find API parameter 'pitchDiameterOffset' for " + designation);
    return;
  }
  if (offset_val_cm < 0) {
    show(ui, "Error calculating offset for " + designation +
                 ": Nominal Dia is smaller than Drill Dia.");
    return;
  }
  offset->expression(materials::number_text(offset_val_cm) + " cm");

  set_expression(opIn, "threadingHand", "'right'");
  set_expression(opIn, "bottomHeight_mode", "'from hole bottom'");
  set_expression(opIn, "bottomHeight_offset", "0 mm");
  set_expression(opIn, "topHeight_mode", "'from hole top'");
  set_expression(opIn, "topHeight_offset", "0 mm");
  set_expression(opIn, "doMultiplePasses", "true");
  set_expression(opIn, "stepover", "0.5 mm");

  _apply_feeds_and_speeds(opIn, best_tool, material_db, "Milling", ui);

  if (!add_operation(folder_ops, opIn, all_ops_to_generate)) {
    show(ui, "Failed to create Thread Milling op for " + designation);
  }
}

}  // namespace

// No catch-all of its own: any failure other than the skip messages reaches the caller.
host::core::ObjectCollection _helper_create_thread_milling_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops) {
  host::core::ObjectCollection all_ops_to_generate = host::core::ObjectCollection::create();
  if (holes.empty()) {
    return all_ops_to_generate;
  }

  for (const auto& [thread, faces] : group_by_thread(holes)) {
    const std::string pitch_mm = fixed_text(thread.pitch_cm * 10, 2);
    const std::vector<ToolPtr> mills =
        _helper_query_tools(mainLib, {text_criterion("tool_type", "thread mill"),
                                      length_criterion("tool_threadPitch", thread.pitch_cm)});
    if (mills.empty()) {
      show(ui, "Warning: No 'thread mill' tool found for Pitch " + pitch_mm +
                   " mm in selected library. Skipping " + thread.designation + ".");
      continue;
    }
    const ToolPtr best_tool = widest_fitting_mill(mills, thread.drill_dia_cm);
    if (!best_tool) {
      show(ui, "Warning: Found tools for Pitch " + pitch_mm +
                   " mm, but NONE are small enough to fit inside " + thread.designation +
                   " (drilled \u00F8" + fixed_text(thread.drill_dia_cm * 10, 2) + " mm).");
      continue;
    }
    add_thread_milling_operation(thread, faces, best_tool, setup, material_db, ui, folder_ops,
                                 all_ops_to_generate);
  }
  return all_ops_to_generate;
}

}  // namespace vantor
