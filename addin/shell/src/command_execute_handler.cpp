#include "command_execute_handler.h"

#include "addin_constants.h"
#include "checked.h"
#include "failure_report.h"
#include "hole_maker_run.h"
#include "vantor/material_ui/material_editor.h"

namespace vantor {

void CommandExecuteHandler::notify(const host::core::Ptr<host::core::CommandEventArgs>& args) {
  host::core::Ptr<host::core::UserInterface> ui;
  try {
    auto app = host::core::Application::get();
    ui = app ? app->userInterface() : nullptr;
  } catch (...) {
    return;  // no user interface to tell anything to
  }

  try {
    auto command =
        checked(checked(args, "CommandEventArgs")->command(), "CommandEventArgs.command");
    const std::string command_id =
        checked(command->parentCommandDefinition(), "Command.parentCommandDefinition")->id();
    auto inputs = command->commandInputs();

    if (command_id == COMMAND_ID_SEARCH) {
      return;  // "Close" of the Hole Searcher: the report was only for reading
    }
    if (command_id == COMMAND_ID_DRILL) {
      run_hole_maker(host::core::Application::get(), inputs, ui);
    } else if (command_id == COMMAND_ID_MATERIAL) {
      save_material_from_dialog(args, checked(inputs, "Command.commandInputs"), ui);
    }
  } catch (...) {
    report_failure(ui, "Command Execution Failed:\n", "CommandExecuteHandler.notify");
  }
}

}  // namespace vantor
