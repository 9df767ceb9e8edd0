#pragma once

// A stand-in add-in written inside a test: it talks to the host only through host/api, as a
// real add-in does, with its handlers given as lambdas.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/api/adsk.h"

namespace host::sim::testing {

template <class HandlerBase, class Args>
class LambdaHandler final : public HandlerBase {
 public:
  explicit LambdaHandler(std::function<void(const core::Ptr<Args>&)> body)
      : body_(std::move(body)) {}
  void notify(const core::Ptr<Args>& args) override { body_(args); }

 private:
  std::function<void(const core::Ptr<Args>&)> body_;
};

// Holds its handlers alive as an add-in's handler list does.
class TestAddIn {
 public:
  static constexpr const char* kPanelId = "TestPanel";

  // Defines a button command, places it in the test panel of the milling tab and builds its
  // dialog with `onCreated` when pressed.
  core::Ptr<core::CommandDefinition> addButton(
      const std::string& id, std::function<void(const core::Ptr<core::Command>&)> onCreated) {
    auto ui = core::Application::get()->userInterface();
    auto definition = ui->commandDefinitions()->addButtonDefinition(id, id + " name", "tip");
    auto panels = ui->workspaces()
                      ->itemById("CAMEnvironment")
                      ->toolbarTabs()
                      ->itemById("CAMMillingTab")
                      ->toolbarPanels();
    auto panel =
        panels->itemById(kPanelId) ? panels->itemById(kPanelId) : panels->add(kPanelId, "TEST");
    panel->controls()->addCommand(definition);
    definition->commandCreated().add(
        keep(std::make_shared<
             LambdaHandler<core::CommandCreatedEventHandler, core::CommandCreatedEventArgs>>(
            [onCreated](const core::Ptr<core::CommandCreatedEventArgs>& args) {
              onCreated(args->command());
            })));
    return definition;
  }

  void onExecute(const core::Ptr<core::Command>& command,
                 std::function<void(const core::Ptr<core::CommandEventArgs>&)> body) {
    command->execute().add(
        keep(std::make_shared<LambdaHandler<core::CommandEventHandler, core::CommandEventArgs>>(
            std::move(body))));
  }

  void onInputChanged(const core::Ptr<core::Command>& command,
                      std::function<void(const core::Ptr<core::InputChangedEventArgs>&)> body) {
    command->inputChanged().add(
        keep(std::make_shared<
             LambdaHandler<core::InputChangedEventHandler, core::InputChangedEventArgs>>(
            std::move(body))));
  }

 private:
  template <class Handler>
  core::Ptr<Handler> keep(core::Ptr<Handler> handler) {
    handlers_.push_back(handler);
    return handler;
  }
  std::vector<std::shared_ptr<void>> handlers_;
};

}  // namespace host::sim::testing
