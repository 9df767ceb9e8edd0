#pragma once

// The real host always runs with APPDATA set; the add-in keeps its user files below it. When
// this program is started without it, it points APPDATA at the user's data folder first.

#include <filesystem>
#include <optional>
#include <string>

namespace vantor::cli {

// The folder APPDATA stands for when it is unset: $XDG_DATA_HOME, else $HOME/.local/share.
// Nothing when neither HOME nor XDG_DATA_HOME is set.
std::optional<std::string> default_appdata();

// Sets APPDATA to `default_appdata()` when it is unset or empty; leaves it alone otherwise.
void ensure_appdata();

// The user material file the add-in reads: $APPDATA/OstrelTools/User_Materials.json; nothing
// when APPDATA is unset.
std::optional<std::filesystem::path> user_materials_file();

}  // namespace vantor::cli
