#pragma once

// Module-level state of the add-in, one instance per loaded plug-in. Everything here is touched
// only from the host's user-interface thread.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "materials/module.h"

namespace vantor {

using host::core::Ptr;
// A material table as the material database hands it over: key order, integers and reals kept.
using MaterialTable = ::materials::Table;

// Absolute path of the plug-in file, its folder (the add-in folder) and the resource folder
// beside it; set when the plug-in is loaded.
inline std::string current_file_path;
inline std::string current_dir;
inline std::string RESOURCES_DIR;

// The material database loaded from the add-in folder, or null when loading it failed.
inline const ::materials::Module* materials = nullptr;

// Every handler object the add-in creates lives here until the add-in stops: the host keeps only
// weak references to handlers.
inline std::vector<std::shared_ptr<void>> _handlers;

// The Hole Maker dialog's registered inputs by id.
inline std::map<std::string, Ptr<host::core::CommandInput>> _commandInputs;

// Local tool libraries by display name (display name -> library path).
inline std::map<std::string, std::string> _tool_lib_paths;

// State of the material editor; every member is empty until the editor first loads it.
struct MaterialManagerState {
  std::optional<MaterialTable> all_dbs;
  std::optional<MaterialTable> merged_db;
  std::optional<std::set<std::string>> default_db_keys;
  std::optional<MaterialTable> user_db;
};
inline MaterialManagerState _material_manager_state;

}  // namespace vantor
