// The driver at the toolbar: reading panels and pressing a command's button.
#include <functional>

#include "addin_callback.h"
#include "dialog_inputs.h"
#include "host/sim/driver.h"
#include "host/sim/sim_host.h"
#include "host_state.h"
#include "sim_user_interface.h"

namespace host::sim {

namespace {

using PanelVisitor = std::function<bool(const std::string& tabId, const core::ToolbarPanel&)>;

// Visits the panels of every tab of the workspace, then its own panels (tab id ""), until the
// visitor returns true.
bool visitPanels(const core::Workspace& workspace, const PanelVisitor& visit) {
  const auto tabs = workspace.toolbarTabs();
  for (std::size_t t = 0; t < tabs->count(); ++t) {
    const auto tab = tabs->item(t);
    const auto panels = tab->toolbarPanels();
    for (std::size_t p = 0; p < panels->count(); ++p) {
      if (visit(tab->id(), *panels->item(p))) {
        return true;
      }
    }
  }
  const auto ownPanels = workspace.toolbarPanels();
  for (std::size_t p = 0; p < ownPanels->count(); ++p) {
    if (visit("", *ownPanels->item(p))) {
      return true;
    }
  }
  return false;
}

core::Ptr<core::Workspace> findWorkspace(const HostState& state, const std::string& id) {
  const auto workspaces = state.userInterface->workspaceList();
  for (std::size_t w = 0; w < workspaces->count(); ++w) {
    if (workspaces->item(w)->id() == id) {
      return workspaces->item(w);
    }
  }
  return nullptr;
}

// The definition behind a visible button of that command in any panel of any workspace.
core::Ptr<core::CommandDefinition> pressableDefinition(const HostState& state,
                                                       const std::string& commandId) {
  core::Ptr<core::CommandDefinition> found;
  const auto workspaces = state.userInterface->workspaceList();
  for (std::size_t w = 0; w < workspaces->count() && !found; ++w) {
    visitPanels(*workspaces->item(w), [&](const std::string&, const core::ToolbarPanel& panel) {
      const auto controls = panel.controls();
      for (std::size_t c = 0; c < controls->count(); ++c) {
        const auto control = controls->item(c);
        const auto definition = control->commandDefinition();
        if (control->id() == commandId && control->isVisible() && definition->isValid()) {
          found = definition;
          return true;
        }
      }
      return false;
    });
  }
  return found;
}

}  // namespace

Driver::Driver(SimHost& host) : state_(host.state_) {}

std::vector<PanelButton> Driver::panelButtons(const std::string& workspaceId,
                                              const std::string& panelId) const {
  std::vector<PanelButton> buttons;
  const auto workspace = findWorkspace(*state_, workspaceId);
  if (!workspace) {
    return buttons;
  }
  visitPanels(*workspace, [&](const std::string&, const core::ToolbarPanel& panel) {
    if (panel.id() != panelId) {
      return false;
    }
    const auto controls = panel.controls();
    for (std::size_t c = 0; c < controls->count(); ++c) {
      const auto control = controls->item(c);
      const auto definition = control->commandDefinition();
      buttons.push_back({control->id(), definition->name(), definition->tooltip(),
                         definition->resourceFolder(), control->isVisible()});
    }
    return true;
  });
  return buttons;
}

std::optional<std::string> Driver::panelLocation(const std::string& workspaceId,
                                                 const std::string& panelId) const {
  std::optional<std::string> location;
  if (const auto workspace = findWorkspace(*state_, workspaceId)) {
    visitPanels(*workspace, [&](const std::string& tabId, const core::ToolbarPanel& panel) {
      if (panel.id() == panelId) {
        location = tabId;
        return true;
      }
      return false;
    });
  }
  return location;
}

void Driver::pressButton(const std::string& commandId) {
  if (state_->openCommand) {
    throw DriverError("Cannot press the button '" + commandId + "': the dialog of '" +
                      commandIdOf(*state_->openCommand) + "' is still open.");
  }
  const auto definition = pressableDefinition(*state_, commandId);
  if (!definition) {
    throw DriverError("No visible button '" + commandId + "' in any toolbar panel.");
  }
  const auto command = core::Command::create(definition);
  callAddIn(*state_, "commandCreated of " + commandId, [&] {
    definition->commandCreated().fire(std::make_shared<core::CommandCreatedEventArgs>(command));
  });
  if (command->commandInputs()->count() == 0) {
    // A command without inputs has no dialog: the host executes it at once.
    callAddIn(*state_, "execute of " + commandId,
              [&] { command->execute().fire(std::make_shared<core::CommandEventArgs>(command)); });
    return;
  }
  state_->openCommand = command;
}

}  // namespace host::sim
