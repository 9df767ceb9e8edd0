#include "command_created_handler.h"

#include <memory>

#include "addin_constants.h"
#include "checked.h"
#include "command_execute_handler.h"
#include "failure_report.h"
#include "hole_maker_dialog.h"
#include "hole_searcher_dialog.h"
#include "input_changed_handler.h"
#include "vantor/addin_state.h"
#include "vantor/material_ui/material_editor.h"

namespace vantor {

void CommandCreatedEventHandler::notify(
    const host::core::Ptr<host::core::CommandCreatedEventArgs>& args) {
  try {
    auto cmd = checked(checked(args, "CommandCreatedEventArgs")->command(),
                       "CommandCreatedEventArgs.command");
    auto inputs = cmd->commandInputs();
    const std::string cmd_id =
        checked(cmd->parentCommandDefinition(), "Command.parentCommandDefinition")->id();

    auto app = checked(host::core::Application::get(), "Application.get");
    auto ui = app->userInterface();

    auto onExecute = std::make_shared<CommandExecuteHandler>();
    cmd->execute().add(onExecute);
    _handlers.push_back(onExecute);

    if (cmd_id == COMMAND_ID_DRILL) {
      build_hole_maker_dialog(cmd, checked(inputs, "Command.commandInputs"), ui);
    } else if (cmd_id == COMMAND_ID_SEARCH) {
      build_hole_searcher_dialog(cmd, checked(inputs, "Command.commandInputs"), app);
    } else if (cmd_id == COMMAND_ID_MATERIAL) {
      // The editor subscribes the handler and keeps it in _handlers itself.
      build_material_dialog(cmd, checked(inputs, "Command.commandInputs"), ui,
                            std::make_shared<InputChangedHandler>());
    }
  } catch (...) {
    // The user interface is fetched anew: the failure may have come before it was at hand.
    host::core::Ptr<host::core::UserInterface> ui;
    try {
      if (auto app = host::core::Application::get()) {
        ui = app->userInterface();
      }
    } catch (...) {
    }
    report_failure(ui, "Command Created Failed:\n", "CommandCreatedEventHandler.notify");
  }
}

}  // namespace vantor
