#pragma once

// The Hole Maker dialog's input ids. The dialog creates the inputs, the input-changed handler
// shows and hides the options by them, and the run reads them.

namespace vantor::hole_maker {

inline constexpr const char* LOGO_IMAGE = "logoImage";
inline constexpr const char* MATERIAL_PRESET = "materialPreset";
inline constexpr const char* TOOL_LIBRARY = "toolLibrary";
inline constexpr const char* DRILLING = "createNormalDrillingOps";
inline constexpr const char* THREAD_CUTTING = "createThreadCuttingOps";
inline constexpr const char* MIN_THREAD_CUT = "minThreadCut";
inline constexpr const char* MAX_THREAD_CUT = "maxThreadCut";
inline constexpr const char* TAPPING = "createTappingOps";
inline constexpr const char* BORE_MILLING = "createBoreMillingOps";
inline constexpr const char* ROUGHING_DIA = "roughingDiaInput";
inline constexpr const char* FINISHING_DIA = "finishingDiaInput";
inline constexpr const char* CHAMFER = "createChamferOps";
inline constexpr const char* CHAMFER_DIA = "chamferSpotDrillDia";

}  // namespace vantor::hole_maker
