// "Hole Maker" pressed by a person: the dialog it opens, its lists and what they preselect,
// the local tool libraries it finds, and the options its check boxes show and hide.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hole_maker_fixture.h"

namespace vantor::testing {
namespace {

using host::sim::InputKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kNoLibraries =
    "CRITICAL: No Local Tool Libraries (.json) found.\nPlease check your library path:\n"
    "...\\Autodesk\\CAM360\\libraries\\Local";

const std::vector<std::string> kOptionIds = {"minThreadCut", "maxThreadCut", "roughingDiaInput",
                                             "finishingDiaInput", "chamferSpotDrillDia"};

TEST_F(HoleMakerTest, OpensWithThirteenInputsAndOnlyTheCheckBoxesOptionsHidden) {
  writeLibraryFile("Shop.json");
  loadAddin();
  openHoleMaker();

  const auto dialog = driver().dialog();
  EXPECT_EQ(dialog.ids(),
            (std::vector<std::string>{
                "logoImage", "materialPreset", "toolLibrary", "createNormalDrillingOps",
                "createThreadCuttingOps", "minThreadCut", "maxThreadCut", "createTappingOps",
                "createBoreMillingOps", "roughingDiaInput", "finishingDiaInput", "createChamferOps",
                "chamferSpotDrillDia"}));
  struct Expected {
    std::string id;
    InputKind kind;
    std::string label;
    std::string value;
    bool visible;
  };
  const std::vector<Expected> expected = {
      {"materialPreset", InputKind::DropDown, "Material Preset", "AL6061 (Al-Mg-Si)", true},
      {"toolLibrary", InputKind::DropDown, "Tool Library", "Shop.json", true},
      {"createNormalDrillingOps", InputKind::CheckBox, "Drilling", "false", true},
      {"createThreadCuttingOps", InputKind::CheckBox, "Thread Cutting", "false", true},
      {"minThreadCut", InputKind::DropDown, "Min Thread Cut Size", "M12x1.75", false},
      {"maxThreadCut", InputKind::DropDown, "Max Thread Cut Size", "M100x6.0", false},
      {"createTappingOps", InputKind::CheckBox, "Tapping (H6)", "false", true},
      {"createBoreMillingOps", InputKind::CheckBox, "Bore Milling", "false", true},
      {"roughingDiaInput", InputKind::Text, "Roughing Endmill Dia (mm)", "10", false},
      {"finishingDiaInput", InputKind::Text, "Finishing Endmill Dia (mm)", "10", false},
      {"createChamferOps", InputKind::CheckBox, "Chamfer 45° (G82)", "false", true},
      {"chamferSpotDrillDia", InputKind::Text, "Chamfer Tool Dia (mm)", "", false},
  };
  for (const Expected& want : expected) {
    SCOPED_TRACE(want.id);
    const auto& input = dialog.input(want.id);
    EXPECT_EQ(input.kind, want.kind);
    EXPECT_EQ(input.label, want.label);
    EXPECT_EQ(input.value, want.value);
    EXPECT_EQ(input.isVisible, want.visible);
  }
  const auto& logo = dialog.input("logoImage");
  EXPECT_EQ(logo.kind, InputKind::Image);
  EXPECT_EQ(logo.label, "");
  EXPECT_EQ(std::filesystem::path(logo.value), built_addin_folder() / "resources" / "icon.png");
  EXPECT_EQ(dialog.cancelButtonText, "Cancel");
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
}

TEST_F(HoleMakerTest, ThreadListsRunByNominalDiameterFromM1ToM100) {
  writeLibraryFile("Shop.json");
  loadAddin();
  openHoleMaker();

  for (const char* id : {"minThreadCut", "maxThreadCut"}) {
    SCOPED_TRACE(id);
    const auto list = items(id);
    ASSERT_EQ(list.size(), 40u);
    EXPECT_EQ(list.front(), "M1x0.25");
    EXPECT_EQ(list.back(), "M100x6.0");
    const auto at = [&](const std::string& name) {
      return std::find(list.begin(), list.end(), name) - list.begin();
    };
    EXPECT_EQ(at("M10x1.5"), at("M8x1.25") + 1);
    EXPECT_EQ(at("M12x1.75"), at("M10x1.5") + 1);
  }
}

TEST_F(HoleMakerTest, MaterialsAreListedByCharacterCodeWithUpperCaseFirst) {
  writeLibraryFile("Shop.json");
  writeUserMaterials(R"({"zinc cast": {"Drilling": {"Vc": 50.0, "fn_tiers": [[4.0, 0.1]]}},
                         "Zinc Cast": {"Drilling": {"Vc": 60.0, "fn_tiers": [[4.0, 0.1]]}}})");
  loadAddin();
  openHoleMaker();

  const auto list = items("materialPreset");
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  const auto upper = std::find(list.begin(), list.end(), "Zinc Cast");
  const auto lower = std::find(list.begin(), list.end(), "zinc cast");
  ASSERT_NE(upper, list.end());
  ASSERT_NE(lower, list.end());
  EXPECT_LT(upper, lower);
  EXPECT_EQ(value("materialPreset"), "AL6061 (Al-Mg-Si)");
}

TEST_F(HoleMakerTest, LibrariesAreFoundAtEveryDepthAndListedByRelativePath) {
  writeLibraryFile("B.json");
  writeLibraryFile("a.json");
  writeLibraryFile("A/x.json");
  writeLibraryFile("Shop/Drills/Small.json");
  writeLibraryFile("Upper/CASE.JSON");
  writeLibraryFile("With space/Fräser ø6.json");
  // Hidden files and everything in hidden folders stay out, as do other files.
  writeLibraryFile(".hidden.json");
  writeLibraryFile(".cache/Inside.json");
  writeLibraryFile("Shop/.old/Deep.json");
  writeLibraryFile("notes.txt");
  writeLibraryFile("Shop/tools.json.bak");
  std::filesystem::create_directories(libraryRoot() / "Folder.json");
  loadAddin();
  openHoleMaker();

  EXPECT_THAT(items("toolLibrary"),
              ElementsAre("A/x.json", "B.json", "Shop/Drills/Small.json", "Upper/CASE.JSON",
                          "With space/Fräser ø6.json", "a.json"));
  EXPECT_EQ(value("toolLibrary"), "A/x.json");
  EXPECT_THAT(messages(), IsEmpty());
}

// A shop's shared folder linked into the root is listed; a folder reached directly keeps its
// own name however many links lead to it; link cycles end; hidden and dangling links are passed.
TEST_F(HoleMakerTest, LibrariesInLinkedFoldersAreListedOnceEach) {
  namespace fs = std::filesystem;
  writeLibraryFile("Shop/Drills.json");
  writeLibraryFile(".versions/2024/Mills.json");
  const fs::path shared = appdata() / "Shared libraries";
  fs::create_directories(shared / "Taps");
  std::ofstream(shared / "Taps" / "Taps.json") << "{}";
  fs::create_directory_symlink(shared, libraryRoot() / "Shop" / "Shared");
  fs::create_directory_symlink(libraryRoot() / ".versions" / "2024", libraryRoot() / "Current");
  fs::create_directory_symlink(libraryRoot() / "Shop", libraryRoot() / "Favourites");
  fs::create_directory_symlink(libraryRoot(), shared / "Taps" / "Back to the root");
  fs::create_directory_symlink(shared, libraryRoot() / ".Hidden link");
  fs::create_directory_symlink(libraryRoot() / "Gone", libraryRoot() / "Dangling");
  loadAddin();
  openHoleMaker();

  EXPECT_THAT(items("toolLibrary"),
              ElementsAre("Current/Mills.json", "Shop/Drills.json", "Shop/Shared/Taps/Taps.json"));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(HoleMakerTest, DiscoveryRunsAtEveryOpening) {
  writeLibraryFile("First.json");
  loadAddin();
  openHoleMaker();
  EXPECT_THAT(items("toolLibrary"), ElementsAre("First.json"));
  driver().pressCancel();

  writeLibraryFile("Added/Second.json");
  openHoleMaker();
  EXPECT_THAT(items("toolLibrary"), ElementsAre("Added/Second.json", "First.json"));
}

// Without a library the dialog keeps only what it built before, and Cancel reads "Close".
void expectStoppedAtTheLibraryList(const host::sim::DialogSnapshot& dialog) {
  EXPECT_EQ(dialog.ids(), (std::vector<std::string>{"logoImage", "materialPreset"}));
  EXPECT_EQ(dialog.cancelButtonText, "Close");
}

TEST_F(HoleMakerTest, AnEmptyLibraryFolderGivesOnlyTheCriticalMessage) {
  writeLibraryFile("Shop/readme.txt");
  loadAddin();
  openHoleMaker();
  expectStoppedAtTheLibraryList(driver().dialog());
  EXPECT_THAT(messages(), ElementsAre("default|" + kNoLibraries));
}

TEST_F(HoleMakerTest, ALibraryRootThatIsAFileHoldsNoLibraries) {
  std::filesystem::create_directories(libraryRoot().parent_path());
  std::ofstream(libraryRoot()) << "not a folder";
  loadAddin();
  openHoleMaker();
  expectStoppedAtTheLibraryList(driver().dialog());
  EXPECT_THAT(messages(), ElementsAre("default|" + kNoLibraries));
}

TEST_F(HoleMakerTest, AMissingLibraryFolderIsNamedBeforeTheCriticalMessage) {
  loadAddin();
  openHoleMaker();
  expectStoppedAtTheLibraryList(driver().dialog());
  EXPECT_THAT(messages(),
              ElementsAre("default|Error: Library path does not exist:\n" + libraryRoot().string(),
                          "default|" + kNoLibraries));
}

TEST_F(HoleMakerTest, WithoutAppdataTheDiscoverySaysSoBeforeTheCriticalMessage) {
  writeLibraryFile("Shop.json");
  loadAddin();  // the material database fixes its own folder when it loads
  unsetenv("APPDATA");
  openHoleMaker();
  expectStoppedAtTheLibraryList(driver().dialog());
  EXPECT_THAT(messages(), ElementsAre("default|Error: Could not find APPDATA environment variable.",
                                      "default|" + kNoLibraries));
}

TEST_F(HoleMakerTest, CheckBoxesShowAndHideTheirOptionsKeepingWhatTheyHold) {
  writeLibraryFile("Shop.json");
  loadAddin();
  openHoleMaker();
  auto shownOptions = [&] {
    std::vector<std::string> ids;
    for (const auto& id : kOptionIds) {
      if (shown(id)) {
        ids.push_back(id);
      }
    }
    return ids;
  };
  EXPECT_THAT(shownOptions(), IsEmpty());

  driver().tick("createBoreMillingOps", true);
  EXPECT_THAT(shownOptions(), ElementsAre("roughingDiaInput", "finishingDiaInput"));
  EXPECT_EQ(value("roughingDiaInput"), "10");
  driver().type("roughingDiaInput", "8.5");

  driver().tick("createThreadCuttingOps", true);
  EXPECT_THAT(shownOptions(),
              ElementsAre("minThreadCut", "maxThreadCut", "roughingDiaInput", "finishingDiaInput"));
  EXPECT_EQ(value("minThreadCut"), "M12x1.75");
  EXPECT_EQ(value("maxThreadCut"), "M100x6.0");

  driver().tick("createChamferOps", true);
  EXPECT_THAT(shownOptions(), ::testing::ElementsAreArray(kOptionIds));
  EXPECT_EQ(value("chamferSpotDrillDia"), "");

  driver().tick("createBoreMillingOps", false);
  driver().tick("createThreadCuttingOps", false);
  EXPECT_THAT(shownOptions(), ElementsAre("chamferSpotDrillDia"));
  EXPECT_EQ(value("roughingDiaInput"), "8.5");  // hidden, not cleared

  driver().tick("createBoreMillingOps", true);
  EXPECT_EQ(value("roughingDiaInput"), "8.5");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(HoleMakerTest, OtherInputsChangeNothingElse) {
  writeLibraryFile("One.json");
  writeLibraryFile("Two.json");
  loadAddin();
  openHoleMaker();
  const auto before = driver().dialog();

  driver().tick("createNormalDrillingOps", true);
  driver().tick("createTappingOps", true);
  driver().pick("toolLibrary", "Two.json");
  driver().pick("materialPreset", items("materialPreset").front());

  const auto after = driver().dialog();
  ASSERT_EQ(after.inputs.size(), before.inputs.size());
  for (std::size_t i = 0; i < before.inputs.size(); ++i) {
    SCOPED_TRACE(before.inputs[i].id);
    EXPECT_EQ(after.inputs[i].isVisible, before.inputs[i].isVisible);
  }
  EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace vantor::testing
