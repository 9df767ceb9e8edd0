// Loading, starting and stopping the add-in in the host: the buttons it places, the messages it
// shows when something it needs is missing, and what it leaves behind when it stops.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "addin_host_fixture.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class LifecycleTest : public AddinHostTest {
 protected:
  int definitionsPresent() {
    int present = 0;
    for (const auto& id : {kHoleMaker, kHoleSearcher, kManageMaterials}) {
      present += definitions()->itemById(id) ? 1 : 0;
    }
    return present;
  }
};

TEST_F(LifecycleTest, PlacesThreeButtonsInItsOwnPanelOnTheMillingTab) {
  loadAddin();

  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(driver().panelLocation(kCamWorkspace, kPanelId), kMillingTab);
  EXPECT_EQ(camWorkspace()
                ->toolbarTabs()
                ->itemById(kMillingTab)
                ->toolbarPanels()
                ->itemById(kPanelId)
                ->name(),
            "OSTREL TOOLS");

  struct Expected {
    std::string id;
    std::string name;
    std::string tooltip;
  };
  const std::vector<Expected> expected{
      {kHoleMaker, "Hole Maker",
       "Automatically finds holes and creates drilling/tapping/boring/milling operations."},
      {kHoleSearcher, "Hole Searcher",
       "Scans the active setup and provides a summary report of all drillable holes."},
      {kManageMaterials, "Manage Materials", "Add, edit, or delete custom material presets."},
  };
  const auto buttons = driver().panelButtons(kCamWorkspace, kPanelId);
  ASSERT_EQ(buttons.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(buttons[i].id, expected[i].id);
    EXPECT_EQ(buttons[i].name, expected[i].name);
    EXPECT_EQ(buttons[i].tooltip, expected[i].tooltip);
    EXPECT_TRUE(buttons[i].isVisible);
    // The icon folder is named after the command and holds the images of a button.
    const std::filesystem::path icons = buttons[i].resourceFolder;
    EXPECT_EQ(icons, built_addin_folder() / "resources" / expected[i].id);
    for (const char* image : {"16x16.png", "32x32.png", "64x64.png"}) {
      EXPECT_TRUE(std::filesystem::is_regular_file(icons / image)) << icons / image;
    }
  }
}

TEST_F(LifecycleTest, WithoutTheMaterialLibraryShowsBothLoadMessagesAndRegistersNothing) {
  loadAddin(addinFolderWithoutMaterials());

  EXPECT_THAT(messages(),
              ElementsAre("OSTREL TOOLS Load Error|Fatal Error: Could not import 'materials'.\n"
                          "Make sure the file is in the same folder as this Add-In.",
                          "Load Error|OSTREL TOOLS Load Error: Could not load 'materials'.\n"
                          "Please ensure it is in the same folder as the Add-In."));
  EXPECT_EQ(definitionsPresent(), 0);
  EXPECT_EQ(driver().panelLocation(kCamWorkspace, kPanelId), std::nullopt);
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
}

TEST_F(LifecycleTest, WithoutTheCamWorkspaceKeepsTheCommandsWithoutAPanel) {
  startHost({.camWorkspace = false});
  loadAddin();

  EXPECT_THAT(messages(), ElementsAre("Start-up Error|Could not find 'CAMEnvironment' workspace."));
  EXPECT_EQ(definitionsPresent(), 3);
  EXPECT_EQ(driver().panelLocation(kCamWorkspace, kPanelId), std::nullopt);
}

TEST_F(LifecycleTest, WithoutTheMillingTabPutsThePanelAmongTheWorkspacePanels) {
  startHost({.camWorkspace = true, .millingTab = false});
  loadAddin();

  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(driver().panelLocation(kCamWorkspace, kPanelId), "");
  EXPECT_EQ(driver().panelButtons(kCamWorkspace, kPanelId).size(), 3u);
}

TEST_F(LifecycleTest, StopRemovesCommandsAndPanelAndAStartAfterwardsRestoresThem) {
  loadAddin();
  host().unloadAddIn();

  EXPECT_EQ(definitionsPresent(), 0);
  EXPECT_EQ(driver().panelLocation(kCamWorkspace, kPanelId), std::nullopt);

  loadAddin();
  EXPECT_EQ(definitionsPresent(), 3);
  EXPECT_EQ(driver().panelButtons(kCamWorkspace, kPanelId).size(), 3u);
  EXPECT_THAT(messages(), IsEmpty());

  // The buttons of the second start answer: the new handler is subscribed.
  driver().pressButton(kHoleSearcher);
  EXPECT_TRUE(driver().hasOpenDialog());
}

TEST_F(LifecycleTest, StopAlsoRemovesAStalePanelAmongTheWorkspacePanels) {
  startHost();
  camWorkspace()->toolbarPanels()->add(kPanelId, "OSTREL TOOLS");
  loadAddin();
  ASSERT_TRUE(camWorkspace()->toolbarPanels()->itemById(kPanelId));

  host().unloadAddIn();

  EXPECT_FALSE(camWorkspace()->toolbarPanels()->itemById(kPanelId));
  EXPECT_FALSE(
      camWorkspace()->toolbarTabs()->itemById(kMillingTab)->toolbarPanels()->itemById(kPanelId));
}

// Left over from an earlier session that ended without stopping: a definition under the same id
// with outdated texts, and the panel holding a hidden button.
TEST_F(LifecycleTest, StartReplacesStaleDefinitionsAndReusesAStalePanel) {
  startHost();
  auto stale = definitions()->addButtonDefinition(kHoleSearcher, "Old Searcher", "old tooltip");
  auto tabPanels = camWorkspace()->toolbarTabs()->itemById(kMillingTab)->toolbarPanels();
  auto panel = tabPanels->add(kPanelId, "OSTREL TOOLS");
  panel->controls()->addCommand(stale)->isVisible(false);

  loadAddin();

  EXPECT_FALSE(stale->isValid());
  EXPECT_EQ(tabPanels->count(), 1u);
  const auto buttons = driver().panelButtons(kCamWorkspace, kPanelId);
  ASSERT_EQ(buttons.size(), 3u);
  for (const auto& button : buttons) {
    EXPECT_TRUE(button.isVisible) << button.id;
  }
  EXPECT_EQ(definitions()->itemById(kHoleSearcher)->name(), "Hole Searcher");
  EXPECT_THAT(messages(), IsEmpty());
}

// A failing host call inside start or stop ends in that step's catch-all: one message box with
// the default title, the heading, and the failure's description and where it happened.
struct FailureCase {
  const char* failingCall;
  bool duringStop;
  const char* heading;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.failingCall;
}

class LifecycleFailureTest : public LifecycleTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LifecycleFailureTest, IsReportedWithItsHeading) {
  const FailureCase& failure = GetParam();
  startHost();
  if (failure.duringStop) {
    loadAddin();
  }
  driver().failHostCall(failure.failingCall);
  if (failure.duringStop) {
    host().unloadAddIn();
  } else {
    loadAddin();
  }

  const auto& boxes = driver().messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0].hasTitle);
  EXPECT_THAT(boxes[0].text, StartsWith(failure.heading));
  EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(failure.failingCall));
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    StartAndStop, LifecycleFailureTest,
    ::testing::Values(FailureCase{"ToolbarPanels.add", false, "Failed to run Add-In:\n"},
                      FailureCase{"ToolbarControls.addCommand", false, "Failed to run Add-In:\n"},
                      FailureCase{"CommandDefinition.deleteMe", true, "Failed to stop Add-In:\n"},
                      FailureCase{"ToolbarPanel.deleteMe", true, "Failed to stop Add-In:\n"}));

}  // namespace
}  // namespace vantor::testing
