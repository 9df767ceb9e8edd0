#pragma once

// The editor's view of the material database: which names are built-in, what the user file
// holds and the merged table, loaded together into `_material_manager_state`.

#include "vantor/addin_state.h"

namespace vantor {

// Reloads `_material_manager_state` as a whole from the material database (the user file is
// read twice: once for the user table, once by the merge) and returns it. Throws when the
// material database is not loaded; failures are left to the caller's catch-all.
MaterialManagerState& _mat_mgr_load_all_dbs();

// The loaded material database, or a failure naming what is missing.
const ::materials::Module& loaded_materials();

}  // namespace vantor
