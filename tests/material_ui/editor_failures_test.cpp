// The editor when things are not as they should be: a broken or hand-edited user file, a file
// that cannot be written, a file changed behind the dialog's back, and an add-in folder without
// its material database.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using host::core::DialogResults;

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

bool hasConsoleLine(host::sim::Driver& driver, const std::string& line) {
  const auto& lines = driver.consoleLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(MaterialEditorTest, ACorruptedUserFileListsTheBuiltInsOnly) {
  writeUserFile(R"json({"My Steel": {"Drilling": {"Vc": 1.0}})json");  // closing brace missing
  openEditor();

  const std::vector<std::string> listed = listedMaterials();
  EXPECT_EQ(listed.size(), 28u);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "My Steel"), 0);
  EXPECT_TRUE(hasConsoleLine(driver(),
                             "Warning (materials): User_Materials.json is corrupted. Returning "
                             "empty."));
  driver().pick("materialList", "SS304 (General)");
  EXPECT_EQ(form().source, "Source: Default (Read-Only)");
  EXPECT_FALSE(form().deleteEnabled);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{});
}

TEST_F(MaterialEditorTest, ARecordThatCannotBeShownReportsWhyAndKeepsWhatWasSet) {
  writeUserFile(R"json({"Odd": {"Drilling": [175, [[2, 0.03]]]}})json");
  openEditor();
  driver().pick("materialList", "Odd");

  const std::vector<std::string> texts = messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(startsWith(texts[0], "Failed in _mat_mgr_populate_fields:\n")) << texts[0];
  EXPECT_NE(texts[0].find("Drilling"), std::string::npos) << texts[0];
  EXPECT_EQ(messageTitles(), std::vector<std::string>{"default"});
  // Name and source come before the entries that failed.
  EXPECT_EQ(form().name, "Odd");
  EXPECT_EQ(form().source, "Source: User (Custom)");
  EXPECT_TRUE(driver().hasOpenDialog());
}

TEST_F(MaterialEditorTest, TiersThatAreNotNumberPairsShowAsAnErrorThatCannotBeSaved) {
  writeUserFile(R"json({"Odd": {"Drilling": {"Vc": 1, "fn_tiers": [[2, "fast"]]}}})json");
  openEditor();
  driver().pick("materialList", "Odd");
  EXPECT_EQ(form().tiers, "ERROR_FORMATTING");

  EXPECT_FALSE(driver().pressOk());
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Invalid 'Drilling Feed Tiers' format.\nInvalid format in "
                                     "segment: 'ERROR_FORMATTING'. Must be 'Dia:Feed'.\n\nExample: "
                                     "2:0.03, 4:0.06, 10:0.14"});
}

TEST_F(MaterialEditorTest, AFailedWriteRefusesTheSaveWithTheDatabaseMessage) {
  openEditor();
  driver().type("matName", "My Steel");
  // A regular file now stands where the user folder was: the database cannot write below it.
  fs::remove_all(userFolder());
  std::ofstream(userFolder()) << "not a folder";

  EXPECT_FALSE(driver().pressOk());
  const std::vector<std::string> texts = messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(startsWith(texts[0],
                         "Failed to save material:\nCould not write User_Materials.json.\nError: "))
      << texts[0];
  EXPECT_EQ(messageTitles(), std::vector<std::string>{"Save Error"});
  EXPECT_TRUE(driver().hasOpenDialog());
}

TEST_F(MaterialEditorTest, DeletingANameTheFileNoLongerHoldsSaysSo) {
  writeUserFile(R"json({"My Steel": {}, "Kept": {"Drilling": {"Vc": 5.0}}})json");
  openEditor();
  driver().pick("materialList", "Kept");
  writeUserFile("{}");  // removed by someone else while the dialog was open
  driver().answerNextMessageBox(DialogResults::DialogYes);
  driver().pressInput("deleteBtn");

  EXPECT_EQ(messageTexts().back(), "Error: 'Kept' not found in user database (cannot delete).");
  EXPECT_EQ(messageTitles().back(), "Error");
  EXPECT_EQ(readUserFile(), "{}");
  EXPECT_EQ(selectedMaterial(), "Kept");
}

// A host running without a user interface: every message the editor would show is a failure
// that ends in the handler's catch-all, written to the console; nothing is deleted unasked.
TEST_F(MaterialEditorTest, WithoutAUserInterfaceTheEditorFailsIntoItsCatchAlls) {
  writeUserFile(R"json({"Mine": {"Drilling": {"Vc": 5.0}}, "Odd": [1]})json");
  const std::string before = readUserFile();
  openEditor();
  driver().pick("materialList", "Mine");
  driver().removeUserInterface();
  driver().clearRecords();

  driver().answerNextMessageBox(DialogResults::DialogYes);
  driver().pressInput("deleteBtn");
  driver().pick("materialList", "Odd");
  driver().type("matName", "");
  driver().pressOk();

  EXPECT_EQ(messageTexts(), std::vector<std::string>{});
  EXPECT_EQ(driver().uncaughtErrors(), std::vector<std::string>{});
  const auto& lines = driver().consoleLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(startsWith(lines[0],
                         "Input Changed Failed:\nNo user interface to show the message "
                         "\"Are you sure you want to delete 'Mine'?"))
      << lines[0];
  EXPECT_TRUE(startsWith(lines[1], "Failed in _mat_mgr_populate_fields:\n")) << lines[1];
  EXPECT_TRUE(startsWith(lines[2],
                         "Command Execution Failed:\nNo user interface to show the "
                         "message \"Material Name cannot be empty.\""))
      << lines[2];
  EXPECT_EQ(readUserFile(), before);
}

}  // namespace
}  // namespace vantor::testing
