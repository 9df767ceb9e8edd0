#pragma once

// The editor's form: showing a material, clearing for a new one, and rebuilding the list.

#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "vantor/addin_state.h"

namespace vantor {

// Shows `material_name` from the merged table in the form: name (read-only for built-in
// names), source text, the five fields, and "Delete/Reset Selected" enabled exactly when the
// user table holds the name. Uses the state of the last load (loading it only when there is
// none). A name the merged table lacks changes nothing. Never throws: a failure is shown as
// "Failed in _mat_mgr_populate_fields:\n..." and leaves the inputs set so far.
void _mat_mgr_populate_fields(const Ptr<host::core::CommandInputs>& inputs,
                              const std::string& material_name);

// Resets the form to a new material and selects the list's placeholder. Never throws: a
// failure is shown as "Failed in _mat_mgr_clear_fields:\n...".
void _mat_mgr_clear_fields(const Ptr<host::core::CommandInputs>& inputs);

// Reloads the state, refills "materialList" (placeholder selected, then every merged name in
// code-point order) and clears the form. Failures reach the caller.
void _mat_mgr_refresh_ui(const Ptr<host::core::CommandInputs>& inputs,
                         const Ptr<host::core::UserInterface>& ui);

// The names of a material table in the list's order: by code point (the byte order of UTF-8).
std::vector<std::string> material_names_in_list_order(const MaterialTable& table);

// Puts the placeholder (selected) and then the table's names (unselected, no icon) into the
// material list.
void fill_material_list(host::core::ListItems& items, const MaterialTable& merged_db);

}  // namespace vantor
