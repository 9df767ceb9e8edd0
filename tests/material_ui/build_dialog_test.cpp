// The dialog builder called as the shell calls it, on a command the simulated host made: how it
// takes over the shell's input-changed handler, and where it stops when the material database
// is not loaded (a state the toolbar cannot reach, since the add-in then registers no buttons).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "vantor/addin_state.h"
#include "vantor/material_ui/material_editor.h"

namespace vantor {
namespace {

using namespace host::core;

class CountingInputChangedHandler : public InputChangedEventHandler {
 public:
  void notify(const Ptr<InputChangedEventArgs>& /*args*/) override { ++calls; }
  int calls = 0;
};

class BuildMaterialDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ui_ = host_.userInterface();
    auto definition = ui_->commandDefinitions()->addButtonDefinition("OstrelTools_Material_v1",
                                                                     "Manage Materials", "tip");
    command_ = Command::create(definition);
    materials = nullptr;
    _handlers.clear();
  }
  void TearDown() override { _handlers.clear(); }

  std::vector<std::string> topLevelIds() const {
    std::vector<std::string> ids;
    for (const auto& input : *command_->commandInputs()) {
      ids.push_back(input->id());
    }
    return ids;
  }

  host::sim::SimHost host_;
  Ptr<UserInterface> ui_;
  Ptr<Command> command_;
};

TEST_F(BuildMaterialDialogTest, WithoutTheDatabaseItStopsAfterLogoHandlerAndOkText) {
  auto handler = std::make_shared<CountingInputChangedHandler>();
  try {
    build_material_dialog(command_, command_->commandInputs(), ui_, handler);
    FAIL() << "built the dialog without a material database";
  } catch (const std::exception& failure) {
    EXPECT_NE(std::string(failure.what()).find("'materials'"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(topLevelIds(), std::vector<std::string>{"materialLogoImage"});
  EXPECT_EQ(command_->okButtonText(), "Save and Close");

  // The shell's handler is subscribed and kept alive by the add-in, not by the shell.
  EXPECT_EQ(command_->inputChanged().liveHandlerCount(), 1u);
  ASSERT_EQ(_handlers.size(), 1u);
  EXPECT_EQ(_handlers.front(), handler);
  handler.reset();
  EXPECT_EQ(command_->inputChanged().liveHandlerCount(), 1u);
}

}  // namespace
}  // namespace vantor
