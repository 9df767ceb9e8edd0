#include "vantor/material_ui/material_state.h"

#include <stdexcept>

namespace vantor {

const ::materials::Module& loaded_materials() {
  if (materials == nullptr) {
    throw std::runtime_error("The material database 'materials' is not loaded.");
  }
  return *materials;
}

MaterialManagerState& _mat_mgr_load_all_dbs() {
  const ::materials::Module& database = loaded_materials();
  // A database without its built-in table counts every name as the user's own.
  const MaterialTable no_defaults = MaterialTable::object();
  const MaterialTable& defaults =
      database.default_material_db != nullptr ? *database.default_material_db : no_defaults;

  MaterialTable user_db = database.load_user_material_db();
  MaterialTable merged_db = database.get_merged_material_db();

  std::set<std::string> default_db_keys;
  for (const auto& entry : defaults.items()) {
    default_db_keys.insert(entry.key());
  }
  _material_manager_state = MaterialManagerState{};
  _material_manager_state.merged_db = std::move(merged_db);
  _material_manager_state.default_db_keys = std::move(default_db_keys);
  _material_manager_state.user_db = std::move(user_db);
  return _material_manager_state;
}

}  // namespace vantor
