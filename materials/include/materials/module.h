#pragma once

// The boundary the add-in uses after dlopen("libmaterials.so"): one C entry point, resolved
// with dlsym, that hands out a table of the library's operations.

#include "materials/export.h"
#include "materials/material_db.h"

namespace materials {

struct Module {
  const Table* default_material_db;  // the built-in table (never changes)
  Table (*load_user_material_db)();
  SaveResult (*save_user_material_db)(const Table& user_data_dict);
  Table (*get_merged_material_db)();
};

}  // namespace materials

// Loads the module: on the first call computes the user-file location once (writing its
// console lines through `sink`), later calls return the same module and ignore `sink` for the
// location but keep using the newest sink for later console lines. A null `sink` writes
// nowhere. The sink is copied; the caller need not keep it alive.
extern "C" MATERIALS_API const materials::Module* materials_load(materials::ConsoleSink* sink);
