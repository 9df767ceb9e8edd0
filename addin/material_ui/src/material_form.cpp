#include "vantor/material_ui/material_form.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "form_inputs.h"
#include "materials/big_integer.h"
#include "vantor/failure_text.h"
#include "vantor/material_ui/dialog_ids.h"
#include "vantor/material_ui/fn_tiers_text.h"
#include "vantor/material_ui/material_state.h"

namespace vantor {

namespace ids = material_dialog;
using namespace host::core;

namespace {

void write_console_line(const std::string& line) {
  if (const Ptr<Application> app = Application::get()) {
    app->log(line);
  }
}

// Shows a catch-all's message if the host's user interface is there, else writes it to the
// console. Showing is best effort: the functions that call this promise never to fail towards
// their caller.
void show_caught_failure(const std::string& heading, const char* caught_in) {
  const std::string text = heading + failure_text(std::current_exception(), caught_in);
  try {
    const Ptr<Application> app = Application::get();
    if (const Ptr<UserInterface> ui = app ? app->userInterface() : nullptr) {
      ui->messageBox(text);
      return;
    }
  } catch (...) {
  }
  try {
    write_console_line(text);
  } catch (...) {
  }
}

// One entry ("Drilling", "Tapping", "Milling") of a record: an empty mapping when absent. A
// hand-edited file may hold something else there, which the form cannot show.
MaterialTable record_entry(const MaterialTable& record, const std::string& material_name,
                           const char* key) {
  if (!record.contains(key)) {
    return MaterialTable::object();
  }
  const MaterialTable& entry = record.at(key);
  if (!entry.is_object()) {
    throw std::runtime_error("'" + material_name + "': \"" + key + "\" is a " + entry.type_name() +
                             ", not a mapping of fields.");
  }
  return entry;
}

// A speed or feed of an entry: 0.0 when absent; integers and reals alike become the input's
// plain number.
double entry_number(const MaterialTable& entry, const std::string& material_name,
                    const char* entry_key, const char* field) {
  if (!entry.contains(field)) {
    return 0.0;
  }
  const MaterialTable& value = entry.at(field);
  if (materials::is_big_integer(value)) {
    return materials::big_integer_value(value);
  }
  if (!value.is_number()) {
    throw std::runtime_error("'" + material_name + "': \"" + entry_key + "\" " + field + " is a " +
                             value.type_name() + ", not a number.");
  }
  return value.get<double>();
}

const char* source_text(bool is_default, bool is_custom_only, bool is_overridden) {
  if (is_overridden) {
    return ids::SOURCE_OVERRIDE;
  }
  if (is_custom_only) {
    return ids::SOURCE_CUSTOM;
  }
  if (is_default) {
    return ids::SOURCE_DEFAULT;
  }
  return "";
}

void show_material(const Ptr<CommandInputs>& inputs, const std::string& material_name) {
  if (!_material_manager_state.merged_db || _material_manager_state.merged_db->empty()) {
    _mat_mgr_load_all_dbs();
  }
  const MaterialManagerState& state = _material_manager_state;
  const MaterialTable& merged_db = *state.merged_db;
  if (!merged_db.contains(material_name) || merged_db.at(material_name).empty()) {
    return;
  }
  const MaterialTable& record = merged_db.at(material_name);

  const bool in_defaults = state.default_db_keys && state.default_db_keys->count(material_name);
  const bool in_user_db =
      state.user_db && state.user_db->is_object() && state.user_db->contains(material_name);
  const bool is_default = in_defaults;
  const bool is_custom_only = in_user_db && !in_defaults;
  const bool is_overridden = in_user_db && in_defaults;

  const MaterialGroups groups = find_material_groups(inputs);
  if (!groups.form || !groups.buttons) {
    write_console_line("Error: Could not find formGroup or btnGroup in _mat_mgr_populate_fields");
    return;
  }
  const MaterialFormInputs form = find_form_inputs(groups);

  if (form.name) {
    form.name->value(material_name);
    form.name->isReadOnly(is_default || is_overridden);
  }
  if (form.source) {
    form.source->text(source_text(is_default, is_custom_only, is_overridden));
  }
  if (!record.is_object()) {
    throw std::runtime_error("'" + material_name + "' is a " + std::string(record.type_name()) +
                             ", not a material record.");
  }
  const MaterialTable drilling = record_entry(record, material_name, "Drilling");
  const MaterialTable tapping = record_entry(record, material_name, "Tapping");
  const MaterialTable milling = record_entry(record, material_name, "Milling");

  if (form.drill_vc) {
    form.drill_vc->value(entry_number(drilling, material_name, "Drilling", "Vc"));
  }
  if (form.drill_fn_tiers) {
    form.drill_fn_tiers->value(_mat_mgr_format_fn_tiers(
        drilling.contains("fn_tiers") ? drilling.at("fn_tiers") : MaterialTable::array()));
  }
  if (form.tap_vc) {
    form.tap_vc->value(entry_number(tapping, material_name, "Tapping", "Vc"));
  }
  if (form.mill_vc) {
    form.mill_vc->value(entry_number(milling, material_name, "Milling", "Vc"));
  }
  if (form.mill_fz) {
    form.mill_fz->value(entry_number(milling, material_name, "Milling", "fz"));
  }
  if (form.delete_button) {
    form.delete_button->isEnabled(is_custom_only || is_overridden);
  }
}

void clear_form(const Ptr<CommandInputs>& inputs) {
  const MaterialGroups groups = find_material_groups(inputs);
  const Ptr<DropDownCommandInput> list =
      find_input<DropDownCommandInput>(inputs, ids::MATERIAL_LIST);
  if (!groups.form || !groups.buttons) {
    write_console_line("Error: Could not find formGroup or btnGroup in _mat_mgr_clear_fields");
    return;
  }
  const MaterialFormInputs form = find_form_inputs(groups);
  if (form.name) {
    form.name->value("");
    form.name->isReadOnly(false);
  }
  if (form.source) {
    form.source->text(ids::SOURCE_NEW);
  }
  if (form.drill_vc) {
    form.drill_vc->value(0.0);
  }
  if (form.drill_fn_tiers) {
    form.drill_fn_tiers->value(DEFAULT_FN_TIERS_TEXT);
  }
  for (const Ptr<ValueCommandInput>& number : {form.tap_vc, form.mill_vc, form.mill_fz}) {
    if (number) {
      number->value(0.0);
    }
  }
  if (form.delete_button) {
    form.delete_button->isEnabled(false);
  }
  if (list && list->listItems()->count() > 0) {
    list->listItems()->item(0)->isSelected(true);
  }
}

}  // namespace

void _mat_mgr_populate_fields(const Ptr<CommandInputs>& inputs, const std::string& material_name) {
  try {
    show_material(inputs, material_name);
  } catch (...) {
    show_caught_failure("Failed in _mat_mgr_populate_fields:\n", "_mat_mgr_populate_fields");
  }
}

void _mat_mgr_clear_fields(const Ptr<CommandInputs>& inputs) {
  try {
    clear_form(inputs);
  } catch (...) {
    show_caught_failure("Failed in _mat_mgr_clear_fields:\n", "_mat_mgr_clear_fields");
  }
}

std::vector<std::string> material_names_in_list_order(const MaterialTable& table) {
  std::vector<std::string> names;
  for (const auto& entry : table.items()) {
    names.push_back(entry.key());
  }
  // std::string compares bytes as unsigned char, and UTF-8 byte order is code-point order.
  std::sort(names.begin(), names.end());
  return names;
}

void fill_material_list(ListItems& items, const MaterialTable& merged_db) {
  items.add(ids::PLACEHOLDER, true, "");
  for (const std::string& name : material_names_in_list_order(merged_db)) {
    items.add(name, false, "");
  }
}

void _mat_mgr_refresh_ui(const Ptr<CommandInputs>& inputs, const Ptr<UserInterface>& /*ui*/) {
  const Ptr<DropDownCommandInput> list =
      find_input<DropDownCommandInput>(inputs, ids::MATERIAL_LIST);
  if (!list) {
    return;
  }
  list->listItems()->clear();
  const MaterialManagerState& state = _mat_mgr_load_all_dbs();
  fill_material_list(*list->listItems(), *state.merged_db);
  _mat_mgr_clear_fields(inputs);
}

}  // namespace vantor
