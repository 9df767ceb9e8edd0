// The smallest add-in plug-in: proves that the host loads a plug-in, calls its entries with
// the context and shares one API with it. `run` places one button whose press writes a
// console line; `stop` removes it again.
#include <memory>
#include <string>

#include "host/api/adsk.h"

namespace {

constexpr const char* kCommandId = "SimTestPlugin_Button";
constexpr const char* kPanelId = "SimTestPluginPanel";

class PressedHandler : public host::core::CommandCreatedEventHandler {
 public:
  void notify(const host::core::Ptr<host::core::CommandCreatedEventArgs>&) override {
    host::core::Application::get()->log("plug-in button pressed");
  }
};

std::shared_ptr<PressedHandler> pressedHandler;

host::core::Ptr<host::core::ToolbarPanels> millingPanels() {
  auto ui = host::core::Application::get()->userInterface();
  return ui->workspaces()
      ->itemById("CAMEnvironment")
      ->toolbarTabs()
      ->itemById("CAMMillingTab")
      ->toolbarPanels();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool run(const char* context) {
  auto app = host::core::Application::get();
  app->log(std::string("plug-in run ") + context);
  // Throws HostError when the id is taken: the host must catch what escapes `run`.
  auto definition = app->userInterface()->commandDefinitions()->addButtonDefinition(
      kCommandId, "Plug-in Button", "Placed by the test plug-in");
  pressedHandler = std::make_shared<PressedHandler>();
  definition->commandCreated().add(pressedHandler);
  millingPanels()->add(kPanelId, "PLUG-IN")->controls()->addCommand(definition);
  return true;
}

extern "C" __attribute__((visibility("default"))) bool stop(const char* context) {
  auto app = host::core::Application::get();
  if (auto definition = app->userInterface()->commandDefinitions()->itemById(kCommandId)) {
    definition->deleteMe();
  }
  if (auto panel = millingPanels()->itemById(kPanelId)) {
    panel->deleteMe();
  }
  pressedHandler.reset();
  app->log(std::string("plug-in stop ") + context);
  return true;
}
