#pragma once

// The machining half of the add-in: local tool libraries, operation folders, cutting data and
// one creator per operation kind. Everything runs on the host's user-interface thread inside
// the Hole Maker's execute callback.

#include <map>
#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "vantor/addin_state.h"
#include "vantor/holes/hole_record.h"

namespace vantor {

using UiPtr = Ptr<host::core::UserInterface>;
using LibraryPtr = Ptr<host::cam::ToolLibrary>;
using OperationsPtr = Ptr<host::cam::Operations>;
using SetupPtr = Ptr<host::cam::Setup>;
// One material's record ("Drilling", "Tapping", "Milling" entries) from the merged table.
using MaterialRecord = MaterialTable;

// ---- Local tool libraries --------------------------------------------------------------------

// Display name -> library path of every *.json file below $APPDATA/Autodesk/CAM360/libraries/
// Local (any depth, letter case ignored, dot names skipped). Never throws; shows its messages
// through `ui` when given.
std::map<std::string, std::string> _get_local_tool_libraries(const UiPtr& ui);

// Opens the library that the dialog's list names, from `_tool_lib_paths`. Null after showing
// "Error: Could not find path for selected library: ..." or "Error: Failed to load Tool
// Library:\n..."; the caller then ends its run. Failing host calls propagate.
LibraryPtr _helper_open_tool_library(const std::string& selected_display_name, const UiPtr& ui);

// A criterion of a tool query: a text (`tool_type`) or a length in cm.
struct ToolCriterion {
  std::string name;
  host::core::ValueInput value;
};
// The tools of `library` meeting every criterion, in the host's order. Failing host calls
// propagate.
std::vector<Ptr<host::cam::Tool>> _helper_query_tools(const LibraryPtr& library,
                                                      const std::vector<ToolCriterion>& criteria);

// ---- Folders and cutting data ----------------------------------------------------------------

// The operations of the setup's folder of that (safe) name, created when missing; the setup's
// own operations when the host gives no folder or a failure was shown.
OperationsPtr _get_folder_ops_list(const SetupPtr& setup, const std::string& folder_name);

// Feed per revolution in mm for a drill of `tool_dia_mm` from a material's tiers; 0.1 when no
// tier applies or the tiers are malformed (then a console line says why).
double _get_feed_for_dia(const MaterialTable& fn_tiers, double tool_dia_mm);

// Writes spindle speed and feeds for `tool` from the material into an operation input.
// `operation_type` is "Drilling", "Tapping" or "Milling". Never throws.
void _apply_feeds_and_speeds(const Ptr<host::cam::OperationInput>& opIn,
                             const Ptr<host::cam::Tool>& tool, const MaterialRecord& material_db,
                             const std::string& operation_type, const UiPtr& ui);

// ---- Creators --------------------------------------------------------------------------------
// Each returns the operations it added, in creation order, and shows its own warnings. All but
// the thread-milling creator catch every failure, show it and return an empty collection.

host::core::ObjectCollection _helper_create_drilling_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops);

host::core::ObjectCollection _helper_create_tap_drills(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops);

host::core::ObjectCollection _helper_create_tapping_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops);

// No catch-all: failures other than its own skip messages propagate to the caller.
host::core::ObjectCollection _helper_create_thread_milling_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, const UiPtr& ui, const OperationsPtr& folder_ops);

host::core::ObjectCollection _helper_create_bore_milling_ops(
    const std::vector<HoleRecord>& holes, const SetupPtr& setup, const LibraryPtr& mainLib,
    const MaterialRecord& material_db, double roughing_dia_mm, double finishing_dia_mm,
    const UiPtr& ui, const OperationsPtr& folder_ops);

host::core::ObjectCollection _helper_create_chamfer_ops(const std::vector<HoleRecord>& holes,
                                                        const Ptr<host::cam::Tool>& spot_drill_tool,
                                                        const SetupPtr& setup,
                                                        const MaterialRecord& material_db,
                                                        const UiPtr& ui,
                                                        const OperationsPtr& folder_ops);

}  // namespace vantor
