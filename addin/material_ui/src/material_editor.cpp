#include "vantor/material_ui/material_editor.h"

#include <filesystem>
#include <string>

#include "vantor/addin_state.h"
#include "vantor/material_ui/dialog_ids.h"
#include "vantor/material_ui/material_actions.h"
#include "vantor/material_ui/material_form.h"
#include "vantor/material_ui/material_state.h"

namespace vantor {

namespace ids = material_dialog;
using namespace host::core;

namespace {

std::string resource_path(const char* name) {
  return (std::filesystem::path(RESOURCES_DIR) / name).string();
}

Ptr<ValueCommandInput> add_number_input(const Ptr<CommandInputs>& inputs, const char* id,
                                        const char* label, const char* unit) {
  return inputs->addValueInput(id, label, unit, ValueInput::createByReal(0.0));
}

}  // namespace

void build_material_dialog(const Ptr<Command>& cmd, const Ptr<CommandInputs>& inputs,
                           const Ptr<UserInterface>& /*ui*/,
                           const Ptr<InputChangedEventHandler>& input_changed_handler) {
  inputs->addImageCommandInput(ids::LOGO_IMAGE, "", resource_path(ids::LOGO_FILE));

  cmd->inputChanged().add(input_changed_handler);
  _handlers.push_back(input_changed_handler);

  cmd->okButtonText(ids::OK_BUTTON_TEXT);

  const MaterialManagerState& state = _mat_mgr_load_all_dbs();

  const Ptr<DropDownCommandInput> list = inputs->addDropDownCommandInput(
      ids::MATERIAL_LIST, ids::MATERIAL_LIST_LABEL, DropDownStyles::TextListDropDownStyle);
  fill_material_list(*list->listItems(), *state.merged_db);

  const Ptr<GroupCommandInput> buttons =
      inputs->addGroupCommandInput(ids::BUTTON_GROUP, ids::BUTTON_GROUP_LABEL);
  buttons->isExpanded(true);
  buttons->children()->addBoolValueInput(ids::NEW_BUTTON, ids::NEW_BUTTON_LABEL, false,
                                         resource_path(ids::NEW_BUTTON), false);
  buttons->children()->addBoolValueInput(ids::DELETE_BUTTON, ids::DELETE_BUTTON_LABEL, false,
                                         resource_path(ids::DELETE_BUTTON), false);

  const Ptr<GroupCommandInput> form =
      inputs->addGroupCommandInput(ids::FORM_GROUP, ids::FORM_GROUP_LABEL);
  form->isExpanded(true);
  const Ptr<CommandInputs> fields = form->children();
  fields->addStringValueInput(ids::NAME, ids::NAME_LABEL, "")->isReadOnly(true);
  fields->addTextBoxCommandInput(ids::SOURCE, "", ids::SOURCE_UNSELECTED, 1, true);
  add_number_input(fields, ids::DRILL_VC, ids::DRILL_VC_LABEL, "m/min");
  fields->addStringValueInput(ids::DRILL_FN_TIERS, ids::DRILL_FN_TIERS_LABEL, "");
  fields->addTextBoxCommandInput(ids::FN_TIERS_HELP, "", ids::FN_TIERS_HELP_TEXT, 14, true);
  add_number_input(fields, ids::TAP_VC, ids::TAP_VC_LABEL, "m/min");
  add_number_input(fields, ids::MILL_VC, ids::MILL_VC_LABEL, "m/min");
  add_number_input(fields, ids::MILL_FZ, ids::MILL_FZ_LABEL, "mm");

  _mat_mgr_clear_fields(inputs);
}

void on_material_input_changed(const Ptr<CommandInput>& changed, const Ptr<CommandInputs>& inputs,
                               const Ptr<UserInterface>& ui) {
  const std::string& id = changed->id();
  if (id == ids::MATERIAL_LIST) {
    const Ptr<DropDownCommandInput> list = DropDownCommandInput::cast(changed);
    const Ptr<ListItem> selected = list ? list->selectedItem() : nullptr;
    if (selected && selected->name() != ids::PLACEHOLDER) {
      _mat_mgr_populate_fields(inputs, selected->name());
    } else {
      _mat_mgr_clear_fields(inputs);
    }
  } else if (id == ids::NEW_BUTTON) {
    _mat_mgr_clear_fields(inputs);
  } else if (id == ids::DELETE_BUTTON) {
    _mat_mgr_delete_selected(inputs, ui);
  }
}

void save_material_from_dialog(const Ptr<CommandEventArgs>& args, const Ptr<CommandInputs>& inputs,
                               const Ptr<UserInterface>& ui) {
  _mat_mgr_save_form(args, inputs, ui);
}

}  // namespace vantor
