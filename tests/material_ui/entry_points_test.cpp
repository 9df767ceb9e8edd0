// The editor's entry points called as the shell calls them, on a command the simulated host
// made, for states a person cannot reach through the toolbar: the material database not
// loaded (the add-in then registers no buttons), and dialogs missing the inputs the actions
// look for.

#include <gtest/gtest.h>

#include <memory>
#include <set>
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

class EditorEntryPointsTest : public testing::Test {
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
  Ptr<CommandDefinition> definition_;
  Ptr<Command> command_;
};

TEST_F(EditorEntryPointsTest, WithoutTheDatabaseItStopsAfterLogoHandlerAndOkText) {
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

// The delete button pressed in a dialog that lacks what deleting needs: each case shows its own
// message (or none) and never reaches the material database, which is not loaded here.
TEST_F(EditorEntryPointsTest, DeleteGuardsAnswerBeforeTouchingTheDatabase) {
  struct Case {
    const char* what;
    bool withList;
    bool placeholderSelected;
    std::vector<std::string> texts;
    std::vector<std::string> titles;
  };
  for (const Case& guard :
       std::vector<Case>{{"no list",
                          false,
                          false,
                          {"CRITICAL: listInput is None in deleteBtn handler."},
                          {"Debug Error"}},
                         {"nothing selected",
                          true,
                          false,
                          {"Cannot delete. Nothing is selected in the dropdown."},
                          {"Delete Error"}},
                         {"placeholder selected", true, true, {}, {}}}) {
    command_ = Command::create(definition_);
    host_.driver().clearRecords();
    const Ptr<CommandInputs> inputs = command_->commandInputs();
    if (guard.withList) {
      auto list = inputs->addDropDownCommandInput("materialList", "Select Material",
                                                  DropDownStyles::TextListDropDownStyle);
      list->listItems()->add("--- Select Material to Edit ---", guard.placeholderSelected, "");
      list->listItems()->add("ABS", false, "");
    }
    auto deleteButton = inputs->addBoolValueInput("deleteBtn", "Delete/Reset Selected", false);

    EXPECT_NO_THROW(on_material_input_changed(deleteButton, inputs, ui_)) << guard.what;
    EXPECT_EQ(host_.driver().messageTexts(), guard.texts) << guard.what;
    std::vector<std::string> titles;
    for (const auto& box : host_.driver().messageBoxes()) {
      titles.push_back(box.title);
    }
    EXPECT_EQ(titles, guard.titles) << guard.what;
  }
}

// Showing and clearing in a dialog without the form's groups write one console line and leave
// the dialog alone; neither lets a failure reach the caller.
TEST_F(EditorEntryPointsTest, ShowingAndClearingWithoutTheGroupsSaySoOnTheConsole) {
  _material_manager_state = MaterialManagerState{};
  _material_manager_state.merged_db = MaterialTable::parse(R"json({"ABS": {"Drilling": {}}})json");
  _material_manager_state.default_db_keys = std::set<std::string>{"ABS"};
  _material_manager_state.user_db = MaterialTable::object();

  const Ptr<CommandInputs> inputs = command_->commandInputs();
  auto list = inputs->addDropDownCommandInput("materialList", "Select Material",
                                              DropDownStyles::TextListDropDownStyle);
  list->listItems()->add("--- Select Material to Edit ---", false, "");
  list->listItems()->add("ABS", true, "");
  auto newButton = inputs->addBoolValueInput("newBtn", "Clear for New Material", false);

  EXPECT_NO_THROW(on_material_input_changed(list, inputs, ui_));
  EXPECT_NO_THROW(on_material_input_changed(newButton, inputs, ui_));
  EXPECT_EQ(host_.driver().consoleLines(),
            (std::vector<std::string>{
                "Error: Could not find formGroup or btnGroup in _mat_mgr_populate_fields",
                "Error: Could not find formGroup or btnGroup in _mat_mgr_clear_fields"}));
  EXPECT_EQ(host_.driver().messageTexts(), std::vector<std::string>{});
  EXPECT_EQ(list->selectedItem()->name(), "ABS");
  _material_manager_state = MaterialManagerState{};
}

// Showing needs the tables; without the database the failure is shown, not thrown.
TEST_F(EditorEntryPointsTest, ShowingWithoutTheDatabaseReportsTheFailure) {
  _material_manager_state = MaterialManagerState{};
  const Ptr<CommandInputs> inputs = command_->commandInputs();
  auto list = inputs->addDropDownCommandInput("materialList", "Select Material",
                                              DropDownStyles::TextListDropDownStyle);
  list->listItems()->add("ABS", true, "");

  EXPECT_NO_THROW(on_material_input_changed(list, inputs, ui_));
  const std::vector<std::string> texts = host_.driver().messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Failed in _mat_mgr_populate_fields:\n", 0), 0u) << texts[0];
}

TEST_F(EditorEntryPointsTest, SavingWithoutTheFormGroupIsRefusedWithItsOwnMessage) {
  auto args = std::make_shared<CommandEventArgs>(command_);
  EXPECT_NO_THROW(save_material_from_dialog(args, command_->commandInputs(), ui_));
  EXPECT_EQ(host_.driver().messageTexts(),
            std::vector<std::string>{"CRITICAL: Could not find 'formGroup' on Execute."});
  EXPECT_EQ(host_.driver().messageBoxes().front().title, "Save Error");
}

}  // namespace
}  // namespace vantor
