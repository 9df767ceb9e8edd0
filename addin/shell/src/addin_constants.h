#pragma once

// Identifiers the host sees: the add-in's panel and its three commands. A command id is also
// the name of that button's icon folder in the resources folder, and the handlers compare the
// id of a command's definition against these to pick the dialog or run that applies.

#include <string>

namespace vantor {

inline const std::string ADDIN_NAME = "OSTREL TOOLS";
inline const std::string PANEL_ID = "OstrelToolsPanel_v1";

inline const std::string COMMAND_ID_DRILL = "OstrelTools_Drill_v1";
inline const std::string COMMAND_NAME_DRILL = "Hole Maker";
inline const std::string COMMAND_DESC_DRILL =
    "Automatically finds holes and creates drilling/tapping/boring/milling operations.";

inline const std::string COMMAND_ID_SEARCH = "OstrelTools_Search_v1";
inline const std::string COMMAND_NAME_SEARCH = "Hole Searcher";
inline const std::string COMMAND_DESC_SEARCH =
    "Scans the active setup and provides a summary report of all drillable holes.";

inline const std::string COMMAND_ID_MATERIAL = "OstrelTools_Material_v1";
inline const std::string COMMAND_NAME_MATERIAL = "Manage Materials";
inline const std::string COMMAND_DESC_MATERIAL = "Add, edit, or delete custom material presets.";

// Where the panel goes: the Milling tab of the CAM workspace.
inline const std::string CAM_WORKSPACE_ID = "CAMEnvironment";
inline const std::string MILLING_TAB_ID = "CAMMillingTab";

}  // namespace vantor
