#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/api/adsk.h"

namespace host::sim {

struct HostState;

// The host's user interface: command definitions, workspaces with their toolbars, message
// boxes answered from the driver's queue, and progress dialogs.
class SimUserInterface : public core::UserInterface {
 public:
  SimUserInterface(std::weak_ptr<HostState> state, bool camWorkspace, bool millingTab);
  ~SimUserInterface() override;

  core::Ptr<core::ProgressDialog> createProgressDialog() override;
  core::Ptr<core::CommandDefinitions> commandDefinitions() override;
  core::Ptr<core::Workspaces> workspaces() override;

  // Host side, without the host-call guard.
  const core::Ptr<core::CommandDefinitions>& definitions() const { return definitions_; }
  const core::Ptr<core::Workspaces>& workspaceList() const { return workspaces_; }

 protected:
  core::DialogResults showMessageBox(const std::string& text,
                                     const std::optional<std::string>& title,
                                     core::MessageBoxButtonTypes buttons,
                                     core::MessageBoxIconTypes icon) override;

 private:
  std::weak_ptr<HostState> state_;
  core::Ptr<core::CommandDefinitions> definitions_;
  core::Ptr<core::Workspaces> workspaces_;
};

}  // namespace host::sim
