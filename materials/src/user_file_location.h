#pragma once

#include <string>

#include "materials/export.h"
#include "materials/material_db.h"

namespace materials::detail {

// Where the user material file lives. Empty texts are values that were never set.
struct UserFileLocation {
  std::string app_data_dir;
  std::string ostrel_data_folder;
  std::string home_dir;  // set only when the APPDATA folder could not be used
  std::string user_materials_path;
};

// Computes the location from the environment, creating the "OstrelTools" folder when nothing
// is there yet, and writes its warnings to the console. Never fails: when the folder cannot be
// used the file falls back to the home directory itself.
UserFileLocation locate_user_file();

// The location of this load of the library, computed on first use and then kept.
const UserFileLocation& user_file_location();

// Computes the location again from the current environment, with `sink` as the console from
// now on. For tests only: in the product the location is fixed once per load.
MATERIALS_API void relocate_for_tests(ConsoleSink sink);

}  // namespace materials::detail
