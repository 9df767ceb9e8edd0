// The open dialog as a person drives it: what they see, what they may change, and the events
// their changes raise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "test_addin.h"

namespace host::sim {
namespace {

using testing::TestAddIn;

constexpr const char* kCommand = "Test_Dialog";

// A dialog with one input of every kind: a check box that shows an option text, a list, a
// number, a button, a read-only text box, a disabled check box and a hidden group.
class DialogDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addIn.addButton(kCommand, [this](const core::Ptr<core::Command>& command) {
      auto inputs = command->commandInputs();
      inputs->addImageCommandInput("logo", "", "/res/icon.png");
      inputs->addBoolValueInput("showOption", "Show Option", true, "", false);
      inputs->addStringValueInput("option", "Option", "10")->isVisible(false);
      auto list = inputs->addDropDownCommandInput("choice", "Choice",
                                                  core::DropDownStyles::TextListDropDownStyle);
      list->listItems()->add("Alpha", false);
      list->listItems()->add("Beta", true);
      inputs->addValueInput("speed", "Speed", "m/min", core::ValueInput::createByReal(175.0));
      inputs->addBoolValueInput("clearBtn", "Clear", false, "/res/clear", false);
      inputs->addTextBoxCommandInput("info", "", "<b>Read me</b>", 3, true);
      inputs->addBoolValueInput("locked", "Locked", true, "", false)->isEnabled(false);
      auto group = inputs->addGroupCommandInput("hiddenGroup", "Hidden");
      group->children()->addStringValueInput("inner", "Inner", "x");
      group->isVisible(false);
      command->cancelButtonText("Close");

      addIn.onInputChanged(command, [this](const core::Ptr<core::InputChangedEventArgs>& args) {
        auto input = args->input();
        events.push_back("changed " + input->id());
        if (input->id() == "showOption") {
          const bool checked = core::BoolValueCommandInput::cast(input)->value();
          // The add-in's own change raises no event of its own.
          args->inputs()->itemById("option")->isVisible(checked);
        }
      });
      addIn.onInputChanged(command, [this](const core::Ptr<core::InputChangedEventArgs>&) {
        events.push_back("second handler");
      });
      addIn.onExecute(command, [this](const core::Ptr<core::CommandEventArgs>& args) {
        events.push_back("execute");
        args->isValidResult(acceptOk);
      });
    });
    driver.pressButton(kCommand);
  }

  SimHost host;
  Driver& driver = host.driver();
  TestAddIn addIn;
  std::vector<std::string> events;
  bool acceptOk = true;
};

TEST_F(DialogDriverTest, SnapshotShowsWhatAPersonSees) {
  ASSERT_TRUE(driver.hasOpenDialog());
  const DialogSnapshot dialog = driver.dialog();
  EXPECT_EQ(dialog.commandId, kCommand);
  EXPECT_EQ(dialog.okButtonText, "OK");
  EXPECT_EQ(dialog.cancelButtonText, "Close");
  EXPECT_EQ(dialog.ids(),
            (std::vector<std::string>{"logo", "showOption", "option", "choice", "speed", "clearBtn",
                                      "info", "locked", "hiddenGroup", "inner"}));
  EXPECT_EQ(dialog.shownIds(), (std::vector<std::string>{"logo", "showOption", "choice", "speed",
                                                         "clearBtn", "info", "locked"}));

  const InputSnapshot& choice = dialog.input("choice");
  EXPECT_EQ(choice.kind, InputKind::DropDown);
  EXPECT_EQ(choice.label, "Choice");
  EXPECT_EQ(choice.items, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(choice.selectedItem, "Beta");
  EXPECT_EQ(dialog.input("logo").value, "/res/icon.png");
  EXPECT_EQ(dialog.input("showOption").kind, InputKind::CheckBox);
  EXPECT_EQ(dialog.input("showOption").value, "false");
  EXPECT_EQ(dialog.input("clearBtn").kind, InputKind::Button);
  EXPECT_EQ(dialog.input("speed").number, 175.0);
  EXPECT_EQ(dialog.input("speed").value, "175 m/min");
  EXPECT_TRUE(dialog.input("info").isReadOnly);
  EXPECT_EQ(dialog.input("info").numRows, 3);
  EXPECT_FALSE(dialog.input("locked").isEnabled);
  // A child of a hidden group is visible itself but not shown.
  const InputSnapshot& inner = dialog.input("inner");
  EXPECT_TRUE(inner.isVisible);
  EXPECT_FALSE(inner.isShown);
  EXPECT_EQ(dialog.input("hiddenGroup").children.size(), 1u);
  EXPECT_THROW(dialog.input("nothing"), DriverError);
}

TEST_F(DialogDriverTest, ChangesRaiseInputChangedBeforeTheDriverReturns) {
  driver.tick("showOption", true);
  EXPECT_EQ(events, (std::vector<std::string>{"changed showOption", "second handler"}));
  EXPECT_TRUE(driver.dialog().input("option").isShown);

  driver.type("option", "12.5");
  driver.pick("choice", "Alpha");
  driver.typeValue("speed", 200.0);
  driver.type("speed", "210 m/min");
  driver.pressInput("clearBtn");
  EXPECT_EQ(events, (std::vector<std::string>{
                        "changed showOption", "second handler", "changed option", "second handler",
                        "changed choice", "second handler", "changed speed", "second handler",
                        "changed speed", "second handler", "changed clearBtn", "second handler"}));

  const DialogSnapshot dialog = driver.dialog();
  EXPECT_EQ(dialog.input("option").value, "12.5");
  EXPECT_EQ(dialog.input("choice").selectedItem, "Alpha");
  EXPECT_EQ(dialog.input("speed").number, 210.0);
  EXPECT_EQ(dialog.input("clearBtn").value, "false");
}

TEST_F(DialogDriverTest, ChangingNothingRaisesNoEvent) {
  driver.tick("showOption", false);
  driver.pick("choice", "Beta");
  driver.typeValue("speed", 175.0);
  EXPECT_TRUE(events.empty());
}

TEST_F(DialogDriverTest, RefusesWhatAPersonCannotDo) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"type into a hidden input", [&] { driver.type("option", "1"); }},
      {"type into an input of a hidden group", [&] { driver.type("inner", "1"); }},
      {"tick a disabled check box", [&] { driver.tick("locked", true); }},
      {"type into a read-only text box", [&] { driver.type("info", "new"); }},
      {"tick an input that does not exist", [&] { driver.tick("missing", true); }},
      {"tick a button", [&] { driver.tick("clearBtn", true); }},
      {"press a check box", [&] { driver.pressInput("showOption"); }},
      {"pick in a text", [&] { driver.pick("showOption", "Alpha"); }},
      {"pick an item the list lacks", [&] { driver.pick("choice", "Gamma"); }},
      {"type a number in another unit", [&] { driver.type("speed", "3 in"); }},
      {"press a second button", [&] { driver.pressButton(kCommand); }},
  };
  for (const auto& [what, action] : cases) {
    EXPECT_THROW(action(), DriverError) << what;
  }
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(driver.hasOpenDialog());
}

TEST_F(DialogDriverTest, OkRefusedByTheAddInKeepsTheDialogOpen) {
  acceptOk = false;
  EXPECT_FALSE(driver.pressOk());
  EXPECT_TRUE(driver.hasOpenDialog());

  acceptOk = true;
  EXPECT_TRUE(driver.pressOk());
  EXPECT_FALSE(driver.hasOpenDialog());
  EXPECT_EQ(events, (std::vector<std::string>{"execute", "execute"}));
  EXPECT_THROW(driver.pressOk(), DriverError);
  EXPECT_THROW(driver.dialog(), DriverError);
}

TEST_F(DialogDriverTest, CancelClosesWithoutExecuting) {
  driver.pressCancel();
  EXPECT_FALSE(driver.hasOpenDialog());
  EXPECT_TRUE(events.empty());
  EXPECT_THROW(driver.pressCancel(), DriverError);
  // The button can be pressed again once the dialog is closed.
  driver.pressButton(kCommand);
  EXPECT_TRUE(driver.hasOpenDialog());
}

TEST_F(DialogDriverTest, ExceptionEscapingAHandlerIsRecordedAndTheDialogStays) {
  addIn.onInputChanged(driver.openCommand(), [](const core::Ptr<core::InputChangedEventArgs>&) {
    throw core::HostError("boom", "test");
  });
  driver.pick("choice", "Alpha");
  ASSERT_EQ(driver.uncaughtErrors().size(), 1u);
  EXPECT_EQ(driver.uncaughtErrors()[0], "inputChanged of choice: boom");
  EXPECT_TRUE(driver.hasOpenDialog());
}

class ToolbarDriverTest : public ::testing::Test {
 protected:
  SimHost host;
  Driver& driver = host.driver();
  TestAddIn addIn;
};

TEST_F(ToolbarDriverTest, PanelButtonsListTheControlsOfThePanel) {
  addIn.addButton("First", [](const core::Ptr<core::Command>&) {});
  addIn.addButton("Second", [](const core::Ptr<core::Command>&) {});
  const auto buttons = driver.panelButtons("CAMEnvironment", TestAddIn::kPanelId);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].id, "First");
  EXPECT_EQ(buttons[0].name, "First name");
  EXPECT_EQ(buttons[1].id, "Second");
  EXPECT_EQ(driver.panelLocation("CAMEnvironment", TestAddIn::kPanelId), "CAMMillingTab");
  EXPECT_FALSE(driver.panelLocation("CAMEnvironment", "NoPanel"));
  EXPECT_TRUE(driver.panelButtons("NoWorkspace", TestAddIn::kPanelId).empty());
}

TEST_F(ToolbarDriverTest, OnlyVisibleButtonsOfLiveDefinitionsCanBePressed) {
  auto hidden = addIn.addButton("Hidden", [](const core::Ptr<core::Command>&) {});
  auto deleted = addIn.addButton("Deleted", [](const core::Ptr<core::Command>&) {});
  auto ui = host.userInterface();
  auto controls = ui->workspaces()
                      ->itemById("CAMEnvironment")
                      ->toolbarTabs()
                      ->itemById("CAMMillingTab")
                      ->toolbarPanels()
                      ->itemById(TestAddIn::kPanelId)
                      ->controls();
  controls->itemById("Hidden")->isVisible(false);
  deleted->deleteMe();

  EXPECT_THROW(driver.pressButton("Hidden"), DriverError);
  EXPECT_THROW(driver.pressButton("Deleted"), DriverError);
  EXPECT_THROW(driver.pressButton("Unknown"), DriverError);
  // A definition without a control in a panel is no button either.
  ui->commandDefinitions()->addButtonDefinition("Unplaced", "Unplaced", "");
  EXPECT_THROW(driver.pressButton("Unplaced"), DriverError);
}

TEST_F(ToolbarDriverTest, CommandWithoutInputsExecutesAtOnce) {
  int executed = 0;
  addIn.addButton("NoInputs", [&](const core::Ptr<core::Command>& command) {
    addIn.onExecute(command, [&](const core::Ptr<core::CommandEventArgs>&) { ++executed; });
  });
  driver.pressButton("NoInputs");
  EXPECT_EQ(executed, 1);
  EXPECT_FALSE(driver.hasOpenDialog());
}

}  // namespace
}  // namespace host::sim
