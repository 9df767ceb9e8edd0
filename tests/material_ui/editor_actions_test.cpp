// "Save and Close" and "Delete/Reset Selected" as a person uses them, checked against the user
// file on disk and what the dialog shows afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantor::testing {
namespace {

using host::core::DialogResults;
using host::core::MessageBoxButtonTypes;
using Json = nlohmann::ordered_json;

// A built-in material whose default values several tests compare against.
const char* const kAl6061 = "AL6061 (Al-Mg-Si)";

// A record as the editor writes it, every number a real.
const char* const kSteelRecord = R"json({
  "Drilling": {"Vc": 20.0, "fn_tiers": [[2.0, 0.03], [6.0, 0.08]]},
  "Tapping": {"Vc": 8.0, "fn_is_pitch": true},
  "Milling": {"Vc": 100.0, "fz": 0.05}})json";

// Helpers read the user file as ordered_json, so the key order on disk is kept, which the ordering
// tests below depend on.
class MaterialEditorActionsTest : public MaterialEditorTest {
 protected:
  // Throws if the user file is missing or not valid JSON.
  Json userTable() const { return Json::parse(readUserFile()); }

  std::vector<std::string> userNames() const {
    std::vector<std::string> names;
    const Json table = userTable();
    for (const auto& entry : table.items()) {
      names.push_back(entry.key());
    }
    return names;
  }

  // Every name gets the same record, written with four-space indent in the order given.
  void writeUserMaterials(const std::vector<std::string>& names) const {
    Json table = Json::object();
    for (const std::string& name : names) {
      table[name] = Json::parse(kSteelRecord);
    }
    writeUserFile(table.dump(4));
  }

  // Clears the form, types a name and presses "Save and Close"; whether the dialog closed.
  bool saveNewMaterial(const std::string& name, const std::string& tiers) {
    driver().pressInput("newBtn");
    driver().type("matName", name);
    driver().type("matDrillFnTiers", tiers);
    // pressOk is false when the save is refused and the dialog stays open.
    return driver().pressOk();
  }

  // The answer is queued before the press, because the delete handler shows its Yes/No box while
  // the press is being handled.
  void pressDeleteAnswering(DialogResults answer) {
    driver().answerNextMessageBox(answer);
    driver().pressInput("deleteBtn");
  }
};

// Every number of a record the editor wrote is a real, so it reads back as one.
void expectAllNumbersReal(const Json& value, const std::string& where) {
  if (value.is_structured()) {
    for (const auto& entry : value.items()) {
      expectAllNumbersReal(entry.value(), where + "/" + entry.key());
    }
  } else if (value.is_number()) {
    EXPECT_TRUE(value.is_number_float()) << where << " = " << value.dump();
  }
}

// Pressing OK on an unedited built-in still writes a full copy, which then overrides it.
TEST_F(MaterialEditorActionsTest, SavingABuiltInUnchangedCreatesAnOverride) {
  openEditor();
  driver().pick("materialList", kAl6061);
  ASSERT_TRUE(driver().pressOk());

  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Material 'AL6061 (Al-Mg-Si)' has been saved successfully."});
  EXPECT_EQ(messageTitles(), std::vector<std::string>{"Save Complete"});
  const Json stored = userTable();
  ASSERT_EQ(userNames(), std::vector<std::string>{kAl6061});
  EXPECT_EQ(stored[kAl6061], Json::parse(R"json({
    "Drilling": {"Vc": 175.0, "fn_tiers": [[2.0, 0.03], [4.0, 0.07], [6.0, 0.11], [10.0, 0.16],
                                           [15.0, 0.23], [20.0, 0.27], [25.0, 0.34], [30.0, 0.4]]},
    "Tapping": {"Vc": 25.0, "fn_is_pitch": true},
    "Milling": {"Vc": 300.0, "fz": 0.1}})json"));
  expectAllNumbersReal(stored, "");

  openEditor();
  driver().pick("materialList", kAl6061);
  const FormView shown = form();
  EXPECT_EQ(shown.source, "Source: User (Overriding Default)");
  EXPECT_TRUE(shown.nameReadOnly);
  EXPECT_TRUE(shown.deleteEnabled);
  // The stored copy holds reals, so its tiers now show as 2.0:0.03, where the built-in shows
  // 2:0.03.
  EXPECT_EQ(shown.tiers,
            "2.0:0.03, 4.0:0.07, 6.0:0.11, 10.0:0.16, 15.0:0.23, 20.0:0.27, 25.0:0.34, 30.0:0.4");
}

TEST_F(MaterialEditorActionsTest, DeletingAnOverrideWithYesBringsTheBuiltInBack) {
  writeUserMaterials({kAl6061});
  openEditor();
  driver().pick("materialList", kAl6061);
  ASSERT_TRUE(form().deleteEnabled);
  pressDeleteAnswering(DialogResults::DialogYes);

  // Two boxes: the Yes/No confirmation, then the success notice.
  const auto& boxes = driver().messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            "Are you sure you want to delete 'AL6061 (Al-Mg-Si)'?\n\n(This only deletes your "
            "custom version. If it's a Default, it will reset.)");
  EXPECT_EQ(boxes[0].title, "Confirm Deletion");
  EXPECT_EQ(boxes[0].buttons, MessageBoxButtonTypes::YesNoButtonType);
  EXPECT_EQ(boxes[1].text, "'AL6061 (Al-Mg-Si)' has been deleted/reset.");
  EXPECT_EQ(boxes[1].title, "Success");

  EXPECT_EQ(readUserFile(), "{}");
  // Still 28 entries: the override shared the built-in's name and added no entry of its own.
  EXPECT_EQ(listedMaterials().size(), 28u);
  // After a delete the selection returns to the placeholder and the form to a new, undeletable
  // material.
  EXPECT_EQ(selectedMaterial(), kPlaceholder);
  EXPECT_EQ(form().source, "Source: New Custom Material");
  EXPECT_FALSE(form().deleteEnabled);

  driver().pick("materialList", kAl6061);
  EXPECT_EQ(form().source, "Source: Default (Read-Only)");
  EXPECT_EQ(form().tiers, "2:0.03, 4:0.07, 6:0.11, 10:0.16, 15:0.23, 20:0.27, 25:0.34, 30:0.4");
}

TEST_F(MaterialEditorActionsTest, DeletingACustomMaterialTakesItOffTheList) {
  writeUserMaterials({"My Steel", "Other Steel"});
  openEditor();
  driver().pick("materialList", "My Steel");
  pressDeleteAnswering(DialogResults::DialogYes);

  EXPECT_EQ(userNames(), std::vector<std::string>{"Other Steel"});
  const std::vector<std::string> listed = listedMaterials();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "My Steel"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Other Steel"), 1);
}

TEST_F(MaterialEditorActionsTest, AnsweringNoDeletesNothing) {
  writeUserMaterials({"My Steel"});
  const std::string before = readUserFile();
  openEditor();
  driver().pick("materialList", "My Steel");
  // With No only the confirmation box appears; the file and the selection stay as they were.
  pressDeleteAnswering(DialogResults::DialogNo);

  EXPECT_EQ(messageTitles(), std::vector<std::string>{"Confirm Deletion"});
  EXPECT_EQ(readUserFile(), before);
  EXPECT_EQ(selectedMaterial(), "My Steel");
  EXPECT_EQ(form().source, "Source: User (Custom)");
}

TEST_F(MaterialEditorActionsTest, ANameOfWhitespaceIsRefusedAndNothingIsWritten) {
  openEditor();
  // Unicode's spaces are as empty as ASCII's: no-break, ideographic, em and line separator.
  for (const std::string name :
       {"", "   ", " \t ", "\xc2\xa0", "\xe3\x80\x80 \xe2\x80\x83", "\xe2\x80\xa8\xc2\x85\x1f"}) {
    // Cleared each round, so every name's messages are checked on their own.
    driver().clearRecords();
    EXPECT_FALSE(saveNewMaterial(name, "2:0.03")) << "'" << name << "'";
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Material Name cannot be empty."});
    EXPECT_EQ(messageTitles(), std::vector<std::string>{"Save Error"});
    EXPECT_TRUE(driver().hasOpenDialog());
  }
  EXPECT_FALSE(std::filesystem::exists(userFile()));
}

TEST_F(MaterialEditorActionsTest, ANameIsStoredWithoutSurroundingWhitespace) {
  openEditor();
  // Leading and trailing whitespace is trimmed before the name is checked and stored.
  ASSERT_TRUE(saveNewMaterial("  My Steel\t", "2:0.03"));
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Material 'My Steel' has been saved successfully."});
  // Spaces inside the name stay, a no-break space included.
  openEditor();
  ASSERT_TRUE(
      saveNewMaterial("\xe3\x80\x80"
                      "Brass\xc2\xa0"
                      "C360\xc2\xa0",
                      "2:0.03"));
  EXPECT_EQ(userNames(), (std::vector<std::string>{"My Steel",
                                                   "Brass\xc2\xa0"
                                                   "C360"}));
}

// The list's first item is its placeholder: a material of that name could never be chosen.
TEST_F(MaterialEditorActionsTest, ThePlaceholderTextIsRefusedAsAName) {
  openEditor();
  // The second form, with leading spaces, is trimmed first and then refused as well.
  for (const std::string& name : {std::string(kPlaceholder), "  " + std::string(kPlaceholder)}) {
    driver().clearRecords();
    EXPECT_FALSE(saveNewMaterial(name, "2:0.03"));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{
                                  "Material Name cannot be '--- Select Material to Edit ---'."});
    EXPECT_EQ(messageTitles(), std::vector<std::string>{"Save Error"});
  }
  EXPECT_FALSE(std::filesystem::exists(userFile()));
}

TEST_F(MaterialEditorActionsTest, ABadTierTextIsRefusedWithOnlyTheParserMessage) {
  openEditor();
  EXPECT_FALSE(saveNewMaterial("My Steel", "2:0.03, 4"));

  const auto& boxes = driver().messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The message has no title, and the segment keeps its leading space (' 4') from the split at the
  // comma.
  EXPECT_EQ(boxes[0].text,
            "Invalid 'Drilling Feed Tiers' format.\nInvalid format in segment: ' 4'. Must be "
            "'Dia:Feed'.\n\nExample: 2:0.03, 4:0.06, 10:0.14");
  EXPECT_FALSE(boxes[0].hasTitle);
  EXPECT_TRUE(driver().hasOpenDialog());
  EXPECT_FALSE(std::filesystem::exists(userFile()));
}

TEST_F(MaterialEditorActionsTest, AnEmptyTierTextSavesAnEmptyList) {
  openEditor();
  ASSERT_TRUE(saveNewMaterial("No Tiers", ""));
  // An empty tier text is stored as an empty array, not refused.
  EXPECT_EQ(userTable()["No Tiers"]["Drilling"]["fn_tiers"], Json::array());

  openEditor();
  driver().pick("materialList", "No Tiers");
  EXPECT_EQ(form().tiers, "");
  EXPECT_EQ(form().source, "Source: User (Custom)");
}

TEST_F(MaterialEditorActionsTest, TypedValuesAreStoredAsRealsWithSortedTiers) {
  openEditor();
  driver().pressInput("newBtn");
  driver().type("matName", "Typed");
  driver().typeValue("matDrillVc", 12.5);
  driver().type("matDrillFnTiers", "10:0.2, 2:0.05");
  driver().typeValue("matTapVc", 7);
  driver().typeValue("matMillVc", 90);
  driver().typeValue("matMillFz", 0.045);
  ASSERT_TRUE(driver().pressOk());

  const Json stored = userTable()["Typed"];
  // Compared as text because nlohmann's equality treats 7 and 7.0 as equal; only the dump shows
  // 7.0 and the sorted tiers.
  EXPECT_EQ(stored.dump(), Json::parse(R"json({
    "Drilling": {"Vc": 12.5, "fn_tiers": [[2.0, 0.05], [10.0, 0.2]]},
    "Tapping": {"Vc": 7.0, "fn_is_pitch": true},
    "Milling": {"Vc": 90.0, "fz": 0.045}})json")
                               .dump());
  expectAllNumbersReal(stored, "Typed");
}

TEST_F(MaterialEditorActionsTest, RenamingACustomMaterialKeepsTheOldOne) {
  writeUserMaterials({"Old Name"});
  const Json old_record = userTable()["Old Name"];
  openEditor();
  driver().pick("materialList", "Old Name");
  ASSERT_FALSE(form().nameReadOnly);
  driver().type("matName", "New Name");
  driver().typeValue("matDrillVc", 50.0);
  ASSERT_TRUE(driver().pressOk());

  // Renaming saves under the new name and appends it; the old record stays untouched.
  EXPECT_EQ(userNames(), (std::vector<std::string>{"Old Name", "New Name"}));
  EXPECT_EQ(userTable()["Old Name"], old_record);
  EXPECT_EQ(userTable()["New Name"]["Drilling"]["Vc"], 50.0);
}

TEST_F(MaterialEditorActionsTest, SavingAgainKeepsTheEntryInPlaceAndNewNamesGoLast) {
  writeUserMaterials({"B Steel", "A Steel"});
  openEditor();
  driver().pick("materialList", "B Steel");
  driver().typeValue("matTapVc", 3.0);
  ASSERT_TRUE(driver().pressOk());
  // Saving an existing entry keeps its place in the file.
  EXPECT_EQ(userNames(), (std::vector<std::string>{"B Steel", "A Steel"}));
  EXPECT_EQ(userTable()["B Steel"]["Tapping"]["Vc"], 3.0);

  openEditor();
  ASSERT_TRUE(saveNewMaterial("0 First In The List", "1:0.01"));
  // A new name is appended at the end, though it would sort first.
  EXPECT_EQ(userNames(), (std::vector<std::string>{"B Steel", "A Steel", "0 First In The List"}));
}

TEST_F(MaterialEditorActionsTest, SavingReadsTheFileAfreshRatherThanTheDialogState) {
  openEditor();
  // Another host saved a material while this dialog was open; it must survive this save.
  writeUserMaterials({"Saved Elsewhere"});
  ASSERT_TRUE(saveNewMaterial("Saved Here", "2:0.03"));
  // The record written behind the open dialog survives, with the new one after it.
  EXPECT_EQ(userNames(), (std::vector<std::string>{"Saved Elsewhere", "Saved Here"}));
}

}  // namespace
}  // namespace vantor::testing
