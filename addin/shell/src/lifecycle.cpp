#include "lifecycle.h"

#include <array>
#include <memory>

#include "addin_constants.h"
#include "checked.h"
#include "command_created_handler.h"
#include "failure_report.h"
#include "host/api/adsk.h"
#include "vantor/addin_state.h"

namespace vantor {

namespace {

using host::core::Application;
using host::core::CommandDefinition;
using host::core::CommandDefinitions;
using host::core::ToolbarPanels;
using host::core::UserInterface;

struct CommandButton {
  const std::string& id;
  const std::string& name;
  const std::string& description;
};

// Drill, search, material: the order of the buttons in the panel.
const std::array<CommandButton, 3> COMMANDS{{
    {COMMAND_ID_DRILL, COMMAND_NAME_DRILL, COMMAND_DESC_DRILL},
    {COMMAND_ID_SEARCH, COMMAND_NAME_SEARCH, COMMAND_DESC_SEARCH},
    {COMMAND_ID_MATERIAL, COMMAND_NAME_MATERIAL, COMMAND_DESC_MATERIAL},
}};

void delete_definitions(CommandDefinitions& definitions) {
  for (const CommandButton& command : COMMANDS) {
    if (auto definition = definitions.itemById(command.id)) {
      definition->deleteMe();
    }
  }
}

std::array<Ptr<CommandDefinition>, 3> create_definitions(CommandDefinitions& definitions) {
  std::array<Ptr<CommandDefinition>, 3> created;
  for (std::size_t i = 0; i < COMMANDS.size(); ++i) {
    const CommandButton& command = COMMANDS[i];
    created[i] = definitions.itemById(command.id);
    if (!created[i]) {
      created[i] = definitions.addButtonDefinition(command.id, command.name, command.description,
                                                   RESOURCES_DIR + "/" + command.id);
    }
  }
  return created;
}

void subscribe_one_shared_handler(const std::array<Ptr<CommandDefinition>, 3>& definitions) {
  auto onCommandCreated = std::make_shared<CommandCreatedEventHandler>();
  for (const auto& definition : definitions) {
    checked(definition, "CommandDefinitions.addButtonDefinition")
        ->commandCreated()
        .add(onCommandCreated);
  }
  _handlers.push_back(onCommandCreated);
}

void place_buttons(ToolbarPanels& panel_parent,
                   const std::array<Ptr<CommandDefinition>, 3>& definitions) {
  auto panel = panel_parent.itemById(PANEL_ID);
  if (!panel) {
    panel = checked(panel_parent.add(PANEL_ID, ADDIN_NAME), "ToolbarPanels.add");
  }
  auto controls = checked(panel->controls(), "ToolbarPanel.controls");
  for (std::size_t i = 0; i < COMMANDS.size(); ++i) {
    auto control = controls->itemById(COMMANDS[i].id);
    if (!control) {
      control = checked(controls->addCommand(definitions[i]), "ToolbarControls.addCommand");
    }
    control->isVisible(true);
  }
}

void delete_panel_in(const Ptr<ToolbarPanels>& panels) {
  if (!panels) {
    return;
  }
  if (auto panel = panels->itemById(PANEL_ID)) {
    panel->deleteMe();
  }
}

}  // namespace

void start_addin(const std::string& /*context*/) {
  Ptr<UserInterface> ui;
  try {
    auto app = checked(Application::get(), "Application.get");
    ui = app->userInterface();
    checked(ui, "Application.userInterface");

    if (materials == nullptr) {
      ui->messageBox(
          "OSTREL TOOLS Load Error: Could not load 'materials'.\nPlease ensure it is in the same "
          "folder as the Add-In.",
          "Load Error");
      return;
    }

    auto definitions = checked(ui->commandDefinitions(), "UserInterface.commandDefinitions");
    delete_definitions(*definitions);
    const auto created = create_definitions(*definitions);
    subscribe_one_shared_handler(created);

    auto workspaces = checked(ui->workspaces(), "UserInterface.workspaces");
    auto workspace = workspaces->itemById(CAM_WORKSPACE_ID);
    if (!workspace) {
      ui->messageBox("Could not find 'CAMEnvironment' workspace.", "Start-up Error");
      return;
    }

    auto tabs = workspace->toolbarTabs();
    auto milling_tab = tabs ? tabs->itemById(MILLING_TAB_ID) : nullptr;
    auto panel_parent = milling_tab ? milling_tab->toolbarPanels() : workspace->toolbarPanels();
    if (!panel_parent) {
      ui->messageBox("Could not find target 'toolbarPanels'.", "Start-up Error");
      return;
    }
    place_buttons(*panel_parent, created);
  } catch (...) {
    report_failure(ui, "Failed to run Add-In:\n", "start_addin");
  }
}

void stop_addin(const std::string& /*context*/) {
  Ptr<UserInterface> ui;
  try {
    auto app = checked(Application::get(), "Application.get");
    ui = app->userInterface();
    checked(ui, "Application.userInterface");

    // The host holds handlers only weakly: dropping them here is what unsubscribes them.
    _handlers = {};

    auto definitions = checked(ui->commandDefinitions(), "UserInterface.commandDefinitions");
    delete_definitions(*definitions);

    auto workspaces = checked(ui->workspaces(), "UserInterface.workspaces");
    if (auto workspace = workspaces->itemById(CAM_WORKSPACE_ID)) {
      auto tabs = workspace->toolbarTabs();
      if (auto milling_tab = tabs ? tabs->itemById(MILLING_TAB_ID) : nullptr) {
        delete_panel_in(milling_tab->toolbarPanels());
      }
      delete_panel_in(workspace->toolbarPanels());
    }
  } catch (...) {
    report_failure(ui, "Failed to stop Add-In:\n", "stop_addin");
  }
}

}  // namespace vantor
