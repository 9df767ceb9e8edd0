#include "input_changed_handler.h"

#include "addin_constants.h"
#include "checked.h"
#include "failure_report.h"
#include "hole_maker_reactions.h"
#include "vantor/material_ui/material_editor.h"

namespace vantor {

void InputChangedHandler::notify(const host::core::Ptr<host::core::InputChangedEventArgs>& args) {
  host::core::Ptr<host::core::UserInterface> ui;
  try {
    auto app = host::core::Application::get();
    ui = app ? app->userInterface() : nullptr;
  } catch (...) {
    return;  // no user interface to tell anything to
  }

  try {
    auto eventArgs =
        checked(host::core::InputChangedEventArgs::cast(args), "InputChangedEventArgs");
    auto cmdInput = checked(eventArgs->input(), "InputChangedEventArgs.input");
    auto cmd = cmdInput->parentCommand();
    if (!cmd) {
      return;  // an input that belongs to no command: nothing to react to
    }
    auto inputs = checked(cmd->commandInputs(), "Command.commandInputs");
    const std::string cmd_id =
        checked(cmd->parentCommandDefinition(), "Command.parentCommandDefinition")->id();

    if (cmd_id == COMMAND_ID_DRILL) {
      on_hole_maker_input_changed(cmdInput, inputs);
    } else if (cmd_id == COMMAND_ID_MATERIAL) {
      on_material_input_changed(cmdInput, inputs, ui);
    }
  } catch (...) {
    report_failure(ui, "Input Changed Failed:\n", "InputChangedHandler.notify");
  }
}

}  // namespace vantor
