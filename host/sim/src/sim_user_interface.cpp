#include "sim_user_interface.h"
#include "host/api/core/host_call.h"

#include <utility>

#include "host_state.h"
#include "message_box_answer.h"
#include "sim_progress_dialog.h"

namespace host::sim {

SimUserInterface::SimUserInterface(std::weak_ptr<HostState> state, bool camWorkspace,
                                   bool millingTab)
    : state_(std::move(state)),
      definitions_(std::make_shared<core::CommandDefinitions>()),
      workspaces_(std::make_shared<core::Workspaces>()) {
  if (camWorkspace) {
    auto manufacture = workspaces_->add("CAMEnvironment", "Manufacture");
    if (millingTab) {
      manufacture->toolbarTabs()->add("CAMMillingTab", "Milling");
    }
  }
}

SimUserInterface::~SimUserInterface() = default;

core::Ptr<core::ProgressDialog> SimUserInterface::createProgressDialog() {
  core::hostCall("UserInterface.createProgressDialog");
  lockState(state_, "UserInterface.createProgressDialog");
  return std::make_shared<SimProgressDialog>(state_);
}

core::Ptr<core::CommandDefinitions> SimUserInterface::commandDefinitions() {
  core::hostCall("UserInterface.commandDefinitions");
  return definitions_;
}

core::Ptr<core::Workspaces> SimUserInterface::workspaces() {
  core::hostCall("UserInterface.workspaces");
  return workspaces_;
}

core::DialogResults SimUserInterface::showMessageBox(const std::string& text,
                                                     const std::optional<std::string>& title,
                                                     core::MessageBoxButtonTypes buttons,
                                                     core::MessageBoxIconTypes icon) {
  core::hostCall("UserInterface.messageBox");
  const auto state = lockState(state_, "UserInterface.messageBox");
  MessageBoxRecord box;
  box.text = text;
  box.hasTitle = title.has_value();
  box.title = title.value_or("default");
  box.buttons = buttons;
  box.icon = icon;
  if (state->answers.empty() && state->questionAnswerer &&
      buttons != core::MessageBoxButtonTypes::OKButtonType) {
    if (const auto answer = state->questionAnswerer(box)) {
      state->answers.push_back(*answer);
    }
  }
  box.answer = answerMessageBox(buttons, text, state->answers, state->notes);
  state->recorder.messageBox(box);
  return box.answer;
}

}  // namespace host::sim
