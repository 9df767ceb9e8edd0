// The "Manage Materials" dialog as it opens, and the form's states as a person picks
// materials, clears the form and picks the placeholder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantor::testing {
namespace {

using host::sim::InputKind;

// The built-in names sorted byte by byte (digits, then upper case), 28 entries. With no user file,
// listedMaterials must equal this list exactly.
const std::vector<std::string> kBuiltInsInListOrder = {
    "17-4 PH",
    "40Cr (Chromium Steel Alloy)",
    "42CrMo4 (Chromoly Alloy Steel)",
    "ABS",
    "AL1100 (Commercial)",
    "AL2025 (Wrought)",
    "AL6061 (Al-Mg-Si)",
    "AL7075 (High Strength)",
    "C110 Copper (Electrolytic)",
    "C360 Brass (Free-Cutting)",
    "C932 Brass (Bearing Bronze)",
    "Duplex 2205",
    "EVA Foam",
    "Hardwood",
    "MDF",
    "NAK80 (Pre-hardened Mold Steel)",
    "PEEK",
    "POM (Delrin)",
    "S45C (Medium Carbon Steel)",
    "S50C (High Carbon Steel)",
    "SCM440 (Cr-Mo Alloy Steel)",
    "SKD11 (Cold Work Tool Steel)",
    "SKD61 (Hot Work Tool Steel)",
    "SS303 (Free-machining)",
    "SS304 (General)",
    "SS316 (Marine)",
    "SS316L (Low Carbon)",
    "SS400 (Low Carbon Steel)",
};

const char* const kAl6061 = "AL6061 (Al-Mg-Si)";

// The state for a new material: an editable empty name, zero values, the default tier text and a
// disabled delete button.
void expectClearedForNewMaterial(const FormView& form) {
  EXPECT_EQ(form.source, "Source: New Custom Material");
  EXPECT_EQ(form.name, "");
  EXPECT_FALSE(form.nameReadOnly);
  EXPECT_EQ(form.drillVc, 0.0);
  EXPECT_EQ(form.tiers, "2:0.03, 4:0.06, 10:0.14");
  EXPECT_EQ(form.tapVc, 0.0);
  EXPECT_EQ(form.millVc, 0.0);
  EXPECT_EQ(form.millFz, 0.0);
  EXPECT_FALSE(form.deleteEnabled);
}

TEST_F(MaterialEditorTest, OpensWithTheFullLayoutReadyForANewMaterial) {
  openEditor();
  const host::sim::DialogSnapshot dialog = driver().dialog();

  // ids() lists each group's children right after the group, as in btnGroup, newBtn, deleteBtn.
  EXPECT_EQ(dialog.ids(),
            (std::vector<std::string>{"materialLogoImage", "materialList", "btnGroup", "newBtn",
                                      "deleteBtn", "formGroup", "matName", "matSource",
                                      "matDrillVc", "matDrillFnTiers", "fnTiersHelp", "matTapVc",
                                      "matMillVc", "matMillFz"}));
  // Pairs each id with its input kind and label. The image and the two text boxes have an empty
  // label.
  struct Expected {
    const char* id;
    InputKind kind;
    const char* label;
  };
  for (const Expected& expected :
       std::vector<Expected>{{"materialLogoImage", InputKind::Image, ""},
                             {"materialList", InputKind::DropDown, "Select Material"},
                             {"btnGroup", InputKind::Group, "Actions"},
                             {"newBtn", InputKind::Button, "Clear for New Material"},
                             {"deleteBtn", InputKind::Button, "Delete/Reset Selected"},
                             {"formGroup", InputKind::Group, "Material Editor"},
                             {"matName", InputKind::Text, "Material Name"},
                             {"matSource", InputKind::TextBox, ""},
                             {"matDrillVc", InputKind::Value, "Drilling Vc (m/min)"},
                             {"matDrillFnTiers", InputKind::Text, "Drilling Feed Tiers"},
                             {"fnTiersHelp", InputKind::TextBox, ""},
                             {"matTapVc", InputKind::Value, "Tapping Vc (m/min)"},
                             {"matMillVc", InputKind::Value, "Milling Vc (m/min)"},
                             {"matMillFz", InputKind::Value, "Milling Fz (mm/tooth)"}}) {
    // input() finds inputs nested inside groups as well as top-level ones.
    const host::sim::InputSnapshot& input = dialog.input(expected.id);
    EXPECT_EQ(input.kind, expected.kind) << expected.id;
    EXPECT_EQ(input.label, expected.label) << expected.id;
  }
  EXPECT_TRUE(dialog.input("btnGroup").isExpanded);
  EXPECT_TRUE(dialog.input("formGroup").isExpanded);
  EXPECT_EQ(dialog.input("matSource").numRows, 1);
  EXPECT_TRUE(dialog.input("matSource").isReadOnly);
  EXPECT_EQ(dialog.input("fnTiersHelp").numRows, 14);
  EXPECT_TRUE(dialog.input("fnTiersHelp").isReadOnly);
  const std::string help = dialog.input("fnTiersHelp").value;
  // rfind with position 0 returns 0 only when help starts with this prefix.
  EXPECT_EQ(
      help.rfind("<b>This is the most complex part: (Fn = Feed per Revolution)</b><br><br>", 0),
      0u);
  EXPECT_NE(help.find("<code>2:0.03, 6:0.08, 12:0.15</code>"), std::string::npos);
  EXPECT_TRUE(help.ends_with("All drills (0-999mm) will use 0.1 mm/rev.")) << help;
  EXPECT_NE(dialog.input("materialLogoImage").value.find("/resources/IconMat.png"),
            std::string::npos);
  for (const char* unit_input : {"matDrillVc", "matTapVc", "matMillVc"}) {
    // Value inputs show their number with a unit, so zero reads "0 m/min".
    EXPECT_EQ(dialog.input(unit_input).value, "0 m/min") << unit_input;
  }
  EXPECT_EQ(dialog.okButtonText, "Save and Close");

  EXPECT_EQ(listedMaterials(), kBuiltInsInListOrder);
  EXPECT_EQ(selectedMaterial(), kPlaceholder);
  expectClearedForNewMaterial(form());
  EXPECT_EQ(messageTexts(), std::vector<std::string>{});
}

TEST_F(MaterialEditorTest, ButtonsCarryTheirIconFolders) {
  openEditor();
  const std::vector<std::string> buttons = {"newBtn", "deleteBtn"};
  // The live command is used so the buttons can be reached through their group; cast yields null
  // on a wrong kind, hence the ASSERTs.
  const auto command = driver().openCommand();
  const auto group =
      host::core::GroupCommandInput::cast(command->commandInputs()->itemById("btnGroup"));
  ASSERT_TRUE(group);
  for (const std::string& id : buttons) {
    const auto button = host::core::BoolValueCommandInput::cast(group->children()->itemById(id));
    ASSERT_TRUE(button) << id;
    EXPECT_FALSE(button->isCheckBox()) << id;
    EXPECT_FALSE(button->value()) << id;
    // Each button's icon folder is named after its id, below the add-in's resources folder.
    EXPECT_EQ(std::filesystem::path(button->resourceFolder()),
              std::filesystem::path(VANTOR_ADDIN_DIR) / "resources" / id);
  }
}

TEST_F(MaterialEditorTest, BuiltInMaterialShowsReadOnlyWithIntegerTierText) {
  openEditor();
  driver().pick("materialList", kAl6061);
  const FormView shown = form();
  EXPECT_EQ(shown.source, "Source: Default (Read-Only)");
  EXPECT_EQ(shown.name, kAl6061);
  EXPECT_TRUE(shown.nameReadOnly);
  EXPECT_EQ(shown.drillVc, 175.0);
  // Built-in diameters show without a decimal ("2", not "2.0"). A user file storing 3.0 instead
  // shows "3.0:0.05", as checked further down.
  EXPECT_EQ(shown.tiers, "2:0.03, 4:0.07, 6:0.11, 10:0.16, 15:0.23, 20:0.27, 25:0.34, 30:0.4");
  EXPECT_EQ(shown.tapVc, 25.0);
  EXPECT_EQ(shown.millVc, 300.0);
  // Exact double comparison: the value must come through as 0.1 with no arithmetic on it.
  EXPECT_EQ(shown.millFz, 0.1);
  EXPECT_FALSE(shown.deleteEnabled);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{});
}

TEST_F(MaterialEditorTest, PlaceholderAndClearButtonBothReturnToANewMaterial) {
  openEditor();
  driver().pick("materialList", kAl6061);
  driver().pick("materialList", kPlaceholder);
  expectClearedForNewMaterial(form());

  driver().pick("materialList", "ABS");
  driver().pressInput("newBtn");
  // The clear button also sets the list selection back to the placeholder.
  expectClearedForNewMaterial(form());
  EXPECT_EQ(selectedMaterial(), kPlaceholder);
}

TEST_F(MaterialEditorTest, SourceFollowsWhereTheNameComesFrom) {
  writeUserFile(R"json({
    "SS304 (General)": {"Drilling": {"Vc": 30.0, "fn_tiers": [[3.0, 0.05]]},
                        "Tapping": {"Vc": 9.0, "fn_is_pitch": true},
                        "Milling": {"Vc": 110.0, "fz": 0.055}},
    "My Steel": {"Drilling": {"Vc": 12, "fn_tiers": [[5, 0.1], [1, 0.02]]}}
  })json");
  openEditor();

  // A user record named like a built-in overrides it. The name stays read-only, and delete is
  // enabled so the override can be removed.
  driver().pick("materialList", "SS304 (General)");
  FormView shown = form();
  EXPECT_EQ(shown.source, "Source: User (Overriding Default)");
  EXPECT_TRUE(shown.nameReadOnly);
  EXPECT_TRUE(shown.deleteEnabled);
  EXPECT_EQ(shown.drillVc, 30.0);
  EXPECT_EQ(shown.tiers, "3.0:0.05");
  EXPECT_EQ(shown.millFz, 0.055);

  // Missing entries show as zero; the stored tier order is shown as it is.
  driver().pick("materialList", "My Steel");
  shown = form();
  EXPECT_EQ(shown.source, "Source: User (Custom)");
  EXPECT_FALSE(shown.nameReadOnly);
  EXPECT_TRUE(shown.deleteEnabled);
  EXPECT_EQ(shown.drillVc, 12.0);
  // The stored order [[5, 0.1], [1, 0.02]] becomes "5:0.1, 1:0.02", unsorted.
  EXPECT_EQ(shown.tiers, "5:0.1, 1:0.02");
  EXPECT_EQ(shown.tapVc, 0.0);
  EXPECT_EQ(shown.millVc, 0.0);
  EXPECT_EQ(shown.millFz, 0.0);

  driver().pick("materialList", "SS316 (Marine)");
  EXPECT_EQ(form().source, "Source: Default (Read-Only)");
  EXPECT_FALSE(form().deleteEnabled);
}

TEST_F(MaterialEditorTest, UserNamesJoinTheListInCodePointOrder) {
  // "Zinc" < "abs" (upper before lower case) < "Ölstahl" (U+00D6, beyond ASCII).
  writeUserFile(R"json({"\u00d6lstahl": {}, "abs": {}, "Zinc": {}, "ABS": {"Drilling": {}}})json");
  openEditor();
  const std::vector<std::string> listed = listedMaterials();
  // Only 3 names are added: the user "ABS" shares the built-in's name and stays listed once, at
  // index 3.
  ASSERT_EQ(listed.size(), kBuiltInsInListOrder.size() + 3);
  EXPECT_EQ(listed[3], "ABS");
  // The JSON escape arrives as the UTF-8 bytes C3 96. These sort after all ASCII, so the user
  // names follow the last built-in in byte order.
  EXPECT_EQ(
      std::vector<std::string>(listed.end() - 4, listed.end()),
      (std::vector<std::string>{"SS400 (Low Carbon Steel)", "Zinc", "abs", "\xC3\x96lstahl"}));
}

TEST_F(MaterialEditorTest, EmptyRecordChangesNothingInTheForm) {
  writeUserFile(R"json({"Blank": {}})json");
  openEditor();
  driver().pick("materialList", "ABS");
  const FormView before = form();
  // An empty record sets none of the fields; even source and name keep the values shown for ABS.
  driver().pick("materialList", "Blank");
  const FormView after = form();
  EXPECT_EQ(after.source, before.source);
  EXPECT_EQ(after.name, before.name);
  EXPECT_EQ(after.drillVc, before.drillVc);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{});
}

TEST_F(MaterialEditorTest, StateIsNotReloadedWhenAMaterialIsShown) {
  openEditor();
  // Changed behind the dialog's back: the open dialog keeps showing what it loaded.
  writeUserFile(R"json({"ABS": {"Drilling": {"Vc": 1.0}}})json");
  driver().pick("materialList", "ABS");
  EXPECT_EQ(form().source, "Source: Default (Read-Only)");
  // 225 is the built-in ABS drilling Vc loaded when the dialog opened. The 1.0 written afterwards
  // appears only once reopenEditor loads again.
  EXPECT_EQ(form().drillVc, 225.0);

  reopenEditor();
  driver().pick("materialList", "ABS");
  EXPECT_EQ(form().source, "Source: User (Overriding Default)");
  EXPECT_EQ(form().drillVc, 1.0);
}

}  // namespace
}  // namespace vantor::testing
