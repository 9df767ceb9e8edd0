/*
 * Gathers the dialog's input ids, the labels shown beside them, and the fixed texts of the source
 * line and the feed-tier help, so that the form code and its callers share one spelling of each.
 */
#pragma once

// Input ids and fixed texts of the "Manage Materials" dialog. The ids are what the host, the
// tests and the command line know the inputs by.

namespace vantor::material_dialog {

// The logo input's id and the image file it shows.
inline constexpr const char* LOGO_IMAGE = "materialLogoImage";
inline constexpr const char* LOGO_FILE = "IconMat.png";

inline constexpr const char* MATERIAL_LIST = "materialList";
inline constexpr const char* MATERIAL_LIST_LABEL = "Select Material";
inline constexpr const char* PLACEHOLDER = "--- Select Material to Edit ---";

// The buttons group holds the new and delete buttons, while the form group holds the material
// fields, so lookups must search the right group's children.
inline constexpr const char* BUTTON_GROUP = "btnGroup";
inline constexpr const char* BUTTON_GROUP_LABEL = "Actions";
inline constexpr const char* NEW_BUTTON = "newBtn";
inline constexpr const char* NEW_BUTTON_LABEL = "Clear for New Material";
inline constexpr const char* DELETE_BUTTON = "deleteBtn";
inline constexpr const char* DELETE_BUTTON_LABEL = "Delete/Reset Selected";

inline constexpr const char* FORM_GROUP = "formGroup";
inline constexpr const char* FORM_GROUP_LABEL = "Material Editor";
inline constexpr const char* NAME = "matName";
inline constexpr const char* NAME_LABEL = "Material Name";
// The source input is a text box with no label of its own; its content is one of the SOURCE_ texts
// below.
inline constexpr const char* SOURCE = "matSource";
inline constexpr const char* DRILL_VC = "matDrillVc";
inline constexpr const char* DRILL_VC_LABEL = "Drilling Vc (m/min)";
inline constexpr const char* DRILL_FN_TIERS = "matDrillFnTiers";
inline constexpr const char* DRILL_FN_TIERS_LABEL = "Drilling Feed Tiers";
inline constexpr const char* FN_TIERS_HELP = "fnTiersHelp";
inline constexpr const char* TAP_VC = "matTapVc";
inline constexpr const char* TAP_VC_LABEL = "Tapping Vc (m/min)";
inline constexpr const char* MILL_VC = "matMillVc";
inline constexpr const char* MILL_VC_LABEL = "Milling Vc (m/min)";
inline constexpr const char* MILL_FZ = "matMillFz";
inline constexpr const char* MILL_FZ_LABEL = "Milling Fz (mm/tooth)";

// Replaces the dialog's OK button text, so confirming the dialog is saving.
inline constexpr const char* OK_BUTTON_TEXT = "Save and Close";

// What the source line says in each state of the form.
inline constexpr const char* SOURCE_UNSELECTED = "Source: (Select a material)";
inline constexpr const char* SOURCE_NEW = "Source: New Custom Material";
inline constexpr const char* SOURCE_OVERRIDE = "Source: User (Overriding Default)";
inline constexpr const char* SOURCE_CUSTOM = "Source: User (Custom)";
inline constexpr const char* SOURCE_DEFAULT = "Source: Default (Read-Only)";

// HTML-marked help for the tier field. Its example "2:0.03, 6:0.08, 12:0.15" reads as three pairs
// of maximum diameter and feed, where each pair sets the feed for drills up to that diameter and
// the last pair also covers larger drills.
inline constexpr const char* FN_TIERS_HELP_TEXT =
    "<b>This is the most complex part: (Fn = Feed per Revolution)</b><br><br>The format is: "
    "<b>(Max_Dia:Feed)</b><br>Separate each pair with a comma (,) <br><br><b><u>Example "
    "(Tiered Feeds):</u></b><br><code>2:0.03, 6:0.08, 12:0.15</code><br><b>This "
    "means:</b><br>- Drills 0 - 2mm: Use 0.03 mm/rev<br>- Drills 2.01 - 6mm: Use 0.08 "
    "mm/rev<br>- Drills 6.01 - 12mm (and larger): Use 0.15 mm/rev<br><br><b><u>Example (Single "
    "Feed Rate):</u></b><br><code>999:0.1</code><br><b>This means:</b> All drills (0-999mm) "
    "will use 0.1 mm/rev.";

}  // namespace vantor::material_dialog
