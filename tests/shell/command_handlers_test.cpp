// The handlers every command shares: one execute handler per opened dialog, kept alive by the
// add-in until it stops, and the routing of the material editor's events to the editor.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "addin_host_fixture.h"

namespace vantor::testing {
namespace {

using ::testing::Each;
using ::testing::IsEmpty;

class CommandHandlersTest : public AddinHostTest {};

// The host holds handlers only weakly, so a command's execute event has a live handler exactly
// as long as the add-in keeps that handler.
TEST_F(CommandHandlersTest, EachOpeningAddsOneExecuteHandlerThatLivesUntilTheAddinStops) {
  loadAddin();
  std::vector<host::core::Ptr<host::core::Command>> opened;
  for (int i = 0; i < 3; ++i) {
    driver().pressButton(kHoleSearcher);
    opened.push_back(driver().openCommand());
    driver().pressOk();
  }

  std::vector<std::size_t> live;
  for (const auto& command : opened) {
    live.push_back(command->execute().liveHandlerCount());
  }
  EXPECT_THAT(live, Each(1u));
  EXPECT_NE(opened[0], opened[1]);

  host().unloadAddIn();
  live.clear();
  for (const auto& command : opened) {
    live.push_back(command->execute().liveHandlerCount());
  }
  EXPECT_THAT(live, Each(0u));
}

// Created, input-changed and execute events of "Manage Materials" all reach the editor: its
// dialog opens, picking a material fills the form, and "Save and Close" writes the user file.
TEST_F(CommandHandlersTest, MaterialEditorEventsReachTheEditor) {
  loadAddin();
  driver().pressButton(kManageMaterials);
  ASSERT_TRUE(driver().hasOpenDialog());
  EXPECT_EQ(driver().dialog().okButtonText, "Save and Close");

  const auto items = driver().dialog().input("materialList").items;
  ASSERT_GE(items.size(), 2u);
  driver().pick("materialList", items[1]);
  EXPECT_EQ(driver().dialog().input("matName").value, items[1]);

  driver().pressInput("newBtn");
  driver().type("matName", "Shell Test Alloy");
  EXPECT_TRUE(driver().pressOk());

  EXPECT_TRUE(std::filesystem::is_regular_file(appdata() / "OstrelTools" / "User_Materials.json"));
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
}

}  // namespace
}  // namespace vantor::testing
