#pragma once

// The material database: the built-in presets, the per-user material file and their merge.
// Material tables cross this boundary by value; every call returns a new table.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "materials/export.h"

namespace materials {

// Material name -> record. ordered_json keeps key order and whether a number is an integer or
// a real, and carries any keys a hand-edited record may hold.
using Table = nlohmann::ordered_json;

// One line for the host's text console (without line terminator).
using ConsoleSink = std::function<void(const std::string& line)>;

// (success flag, message) of a save.
using SaveResult = std::pair<bool, std::string>;

inline constexpr std::string_view APP_NAME = "OstrelTools";
inline constexpr std::string_view USER_MATERIALS_FILE_NAME = "User_Materials.json";

// The 28 built-in materials in table order. Never changes; callers copy it.
MATERIALS_API const Table& DEFAULT_MATERIAL_DB();

// Where the user file lives, fixed once per load of the library (see module.h). An empty
// text means "not set": HOME_DIR is set only when locating in APP_DATA_DIR failed.
MATERIALS_API const std::string& APP_DATA_DIR();
MATERIALS_API const std::string& OSTREL_DATA_FOLDER();
MATERIALS_API const std::string& HOME_DIR();
MATERIALS_API const std::string& USER_MATERIALS_PATH();

// The user's own entries exactly as the file holds them; an empty table on every problem,
// after a console line where the problem deserves one.
MATERIALS_API Table load_user_material_db();

// Replaces the file's content by the whole user table. Never writes to the console.
MATERIALS_API SaveResult save_user_material_db(const Table& user_data_dict);

// The built-in table with the user's entries laid over it: a built-in name keeps its place
// and takes the user's whole record, other names follow after the built-ins.
MATERIALS_API Table get_merged_material_db();

// Where console lines go from now on; an empty sink writes nowhere.
MATERIALS_API void set_console_sink(ConsoleSink sink);

}  // namespace materials
