#include "hole_maker_dialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "checked.h"
#include "hole_maker_ids.h"
#include "input_changed_handler.h"
#include "vantor/addin_state.h"
#include "vantor/holes/thread_table.h"
#include "vantor/operations/operations.h"

namespace vantor {

namespace {

using namespace host::core;
namespace ids = hole_maker;

const std::string PREFERRED_MATERIAL = "AL6061 (Al-Mg-Si)";
// The thread-cut range opens at M12 and reaches the largest thread of the table.
const std::string PREFERRED_MIN_THREAD = "M12";

const std::string NO_MATERIALS_MESSAGE =
    "CRITICAL: Failed to load 'materials' or Material DB is empty.";
const std::string NO_LIBRARIES_MESSAGE =
    "CRITICAL: No Local Tool Libraries (.json) found.\nPlease check your library path:\n"
    "...\\Autodesk\\CAM360\\libraries\\Local";

// Names sorted by their character codes: upper case before lower case.
std::vector<std::string> sorted_names(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

Ptr<DropDownCommandInput> add_list(const Ptr<CommandInputs>& inputs, const char* id,
                                   const char* label) {
  return checked(inputs->addDropDownCommandInput(id, label, DropDownStyles::TextListDropDownStyle),
                 "CommandInputs.addDropDownCommandInput");
}

void add_check_box(const Ptr<CommandInputs>& inputs, const char* id, const char* label) {
  inputs->addBoolValueInput(id, label, true, "", false);
}

// Registers an option input that stays hidden until its check box is ticked.
template <class Input>
void register_hidden(const char* id, const Ptr<Input>& input) {
  checked(input, id)->isVisible(false);
  _commandInputs[id] = input;
}

void select_first_if_none(ListItems& items, bool any_selected) {
  if (!any_selected && items.count() > 0) {
    checked(items.item(0), "ListItems.item")->isSelected(true);
  }
}

void add_material_list(const Ptr<CommandInputs>& inputs, const MaterialTable& live_material_db) {
  auto list = add_list(inputs, ids::MATERIAL_PRESET, "Material Preset");
  auto items = checked(list->listItems(), "DropDownCommandInput.listItems");
  std::vector<std::string> names;
  for (const auto& [name, record] : live_material_db.items()) {
    names.push_back(name);
  }
  bool any_selected = false;
  for (const std::string& name : sorted_names(std::move(names))) {
    const bool selected = name == PREFERRED_MATERIAL;
    items->add(name, selected, "");
    any_selected = any_selected || selected;
  }
  select_first_if_none(*items, any_selected);
  _commandInputs[ids::MATERIAL_PRESET] = list;
}

void add_library_list(const Ptr<CommandInputs>& inputs) {
  auto list = add_list(inputs, ids::TOOL_LIBRARY, "Tool Library");
  auto items = checked(list->listItems(), "DropDownCommandInput.listItems");
  for (const auto& [display_name, path] : _tool_lib_paths) {  // the map keeps them sorted
    items->add(display_name, false, "");
  }
  select_first_if_none(*items, false);
  _commandInputs[ids::TOOL_LIBRARY] = list;
}

void add_thread_lists(const Ptr<CommandInputs>& inputs) {
  auto min_list = add_list(inputs, ids::MIN_THREAD_CUT, "Min Thread Cut Size");
  auto max_list = add_list(inputs, ids::MAX_THREAD_CUT, "Max Thread Cut Size");
  auto min_items = checked(min_list->listItems(), "DropDownCommandInput.listItems");
  auto max_items = checked(max_list->listItems(), "DropDownCommandInput.listItems");
  for (const std::string& designation : THREAD_RANGES.designations()) {
    min_items->add(designation, designation.find(PREFERRED_MIN_THREAD) != std::string::npos, "");
    max_items->add(designation, false, "");
  }
  if (max_items->count() > 0) {
    checked(max_items->item(max_items->count() - 1), "ListItems.item")->isSelected(true);
  }
  register_hidden(ids::MIN_THREAD_CUT, min_list);
  register_hidden(ids::MAX_THREAD_CUT, max_list);
}

bool materials_available(MaterialTable& live_material_db) {
  if (materials == nullptr) {
    return false;
  }
  live_material_db = materials->get_merged_material_db();
  return live_material_db.is_object() && !live_material_db.empty();
}

}  // namespace

void build_hole_maker_dialog(const Ptr<Command>& cmd, const Ptr<CommandInputs>& inputs,
                             const Ptr<UserInterface>& ui) {
  auto onInputChanged = std::make_shared<InputChangedHandler>();
  cmd->inputChanged().add(onInputChanged);
  _handlers.push_back(onInputChanged);

  _commandInputs = {};

  inputs->addImageCommandInput(ids::LOGO_IMAGE, "",
                               (std::filesystem::path(RESOURCES_DIR) / "icon.png").string());

  // Fetched for the list only; the run fetches the table again.
  MaterialTable live_material_db;
  if (!materials_available(live_material_db)) {
    checked(ui, "Application.userInterface")->messageBox(NO_MATERIALS_MESSAGE);
    cmd->cancelButtonText("Close");
    return;
  }
  add_material_list(inputs, live_material_db);

  // Discovery runs at every opening, so a library file added since the last one is listed.
  _tool_lib_paths = _get_local_tool_libraries(ui);
  if (_tool_lib_paths.empty()) {
    checked(ui, "Application.userInterface")->messageBox(NO_LIBRARIES_MESSAGE);
    cmd->cancelButtonText("Close");
    return;
  }
  add_library_list(inputs);

  add_check_box(inputs, ids::DRILLING, "Drilling");
  add_check_box(inputs, ids::THREAD_CUTTING, "Thread Cutting");
  add_thread_lists(inputs);

  add_check_box(inputs, ids::TAPPING, "Tapping (H6)");
  add_check_box(inputs, ids::BORE_MILLING, "Bore Milling");
  register_hidden(ids::ROUGHING_DIA, inputs->addStringValueInput(
                                         ids::ROUGHING_DIA, "Roughing Endmill Dia (mm)", "10"));
  register_hidden(ids::FINISHING_DIA, inputs->addStringValueInput(
                                          ids::FINISHING_DIA, "Finishing Endmill Dia (mm)", "10"));

  add_check_box(inputs, ids::CHAMFER, "Chamfer 45° (G82)");
  register_hidden(ids::CHAMFER_DIA,
                  inputs->addStringValueInput(ids::CHAMFER_DIA, "Chamfer Tool Dia (mm)", ""));
}

}  // namespace vantor
