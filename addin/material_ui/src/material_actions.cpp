#include "vantor/material_ui/material_actions.h"

#include <stdexcept>
#include <string>

#include "form_inputs.h"
#include "vantor/material_ui/dialog_ids.h"
#include "vantor/material_ui/fn_tiers_text.h"
#include "vantor/material_ui/material_form.h"
#include "vantor/material_ui/material_state.h"
#include "vantor/material_ui/real_text.h"

namespace vantor {

namespace ids = material_dialog;
using namespace host::core;

namespace {

// A form input that saving cannot do without; its absence is a broken dialog, left to the
// execute handler's catch-all.
template <class Input>
Ptr<Input> required(const Ptr<Input>& input, const char* id) {
  if (!input) {
    throw std::runtime_error(std::string("The input '") + id + "' is missing from " +
                             ids::FORM_GROUP + ".");
  }
  return input;
}

// A message box of the editor's actions. A host without a user interface cannot show it, nor
// ask the confirmation, so the action ends there, in its handler's catch-all.
DialogResults show(const Ptr<UserInterface>& ui, const std::string& text, const char* title,
                   MessageBoxButtonTypes buttons = MessageBoxButtonTypes::OKButtonType) {
  if (!ui) {
    throw std::runtime_error("No user interface to show the message \"" + text + "\" on.");
  }
  return ui->messageBox(text, title, buttons);
}

// The record the editor writes: every number a real, entries and fields in this order.
MaterialTable material_record(double drill_vc, const FnTiers& fn_tiers, double tap_vc,
                              double mill_vc, double mill_fz) {
  MaterialTable record = MaterialTable::object();
  record["Drilling"]["Vc"] = drill_vc;
  record["Drilling"]["fn_tiers"] = fn_tiers_to_json(fn_tiers);
  record["Tapping"]["Vc"] = tap_vc;
  record["Tapping"]["fn_is_pitch"] = true;
  record["Milling"]["Vc"] = mill_vc;
  record["Milling"]["fz"] = mill_fz;
  return record;
}

}  // namespace

void _mat_mgr_delete_selected(const Ptr<CommandInputs>& inputs, const Ptr<UserInterface>& ui) {
  const Ptr<DropDownCommandInput> list =
      find_input<DropDownCommandInput>(inputs, ids::MATERIAL_LIST);
  if (!list) {
    show(ui, "CRITICAL: listInput is None in deleteBtn handler.", "Debug Error");
    return;
  }
  const Ptr<ListItem> selected = list->selectedItem();
  if (!selected) {
    show(ui, "Cannot delete. Nothing is selected in the dropdown.", "Delete Error");
    return;
  }
  const std::string name_to_delete = selected->name();
  if (name_to_delete == ids::PLACEHOLDER) {
    return;
  }
  const DialogResults answer =
      show(ui,
           "Are you sure you want to delete '" + name_to_delete +
               "'?\n\n(This only deletes your custom version. If it's a Default, it will reset.)",
           "Confirm Deletion", MessageBoxButtonTypes::YesNoButtonType);
  if (answer == DialogResults::DialogNo) {
    return;
  }

  MaterialTable user_db = *_mat_mgr_load_all_dbs().user_db;
  if (!user_db.is_object() || !user_db.contains(name_to_delete)) {
    show(ui, "Error: '" + name_to_delete + "' not found in user database (cannot delete).",
         "Error");
    return;
  }
  user_db.erase(name_to_delete);
  const auto [saved, message] = loaded_materials().save_user_material_db(user_db);
  if (!saved) {
    show(ui, "Failed to save changes:\n" + message, "Error");
    return;
  }
  show(ui, "'" + name_to_delete + "' has been deleted/reset.", "Success");
  _mat_mgr_refresh_ui(inputs, ui);
}

void _mat_mgr_save_form(const Ptr<CommandEventArgs>& args, const Ptr<CommandInputs>& inputs,
                        const Ptr<UserInterface>& ui) {
  const Ptr<GroupCommandInput> form_group = find_input<GroupCommandInput>(inputs, ids::FORM_GROUP);
  if (!form_group) {
    show(ui, "CRITICAL: Could not find 'formGroup' on Execute.", "Save Error");
    return;
  }
  const Ptr<CommandInputs> fields = form_group->children();
  const std::string mat_name(strip_whitespace(
      required(find_input<StringValueCommandInput>(fields, ids::NAME), ids::NAME)->value()));
  const double drill_vc =
      required(find_input<ValueCommandInput>(fields, ids::DRILL_VC), ids::DRILL_VC)->value();
  const std::string drill_fn_str =
      required(find_input<StringValueCommandInput>(fields, ids::DRILL_FN_TIERS),
               ids::DRILL_FN_TIERS)
          ->value();
  const double tap_vc =
      required(find_input<ValueCommandInput>(fields, ids::TAP_VC), ids::TAP_VC)->value();
  const double mill_vc =
      required(find_input<ValueCommandInput>(fields, ids::MILL_VC), ids::MILL_VC)->value();
  const double mill_fz =
      required(find_input<ValueCommandInput>(fields, ids::MILL_FZ), ids::MILL_FZ)->value();

  if (mat_name.empty()) {
    show(ui, "Material Name cannot be empty.", "Save Error");
    args->isValidResult(false);
    return;
  }
  // A material under the list's placeholder text could never be chosen: choosing it clears
  // the form.
  if (mat_name == ids::PLACEHOLDER) {
    show(ui, std::string("Material Name cannot be '") + ids::PLACEHOLDER + "'.", "Save Error");
    args->isValidResult(false);
    return;
  }
  // The parser has already shown what is wrong with the text.
  const FnTiersParse parsed = _mat_mgr_parse_fn_tiers(drill_fn_str, ui);
  if (parsed.second) {
    args->isValidResult(false);
    return;
  }

  const ::materials::Module& database = loaded_materials();
  MaterialTable user_db = database.load_user_material_db();
  // An existing entry keeps its place; a new name goes to the end.
  user_db[mat_name] = material_record(drill_vc, *parsed.first, tap_vc, mill_vc, mill_fz);
  const auto [saved, message] = database.save_user_material_db(user_db);
  if (saved) {
    show(ui, "Material '" + mat_name + "' has been saved successfully.", "Save Complete");
  } else {
    show(ui, "Failed to save material:\n" + message, "Save Error");
    args->isValidResult(false);
  }
}

}  // namespace vantor
