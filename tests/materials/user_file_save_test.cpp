/*
 * Tests for saving the user material table. Each test sets up the user file through the fixture,
 * calls save_user_material_db, then checks the returned SaveResult, the file's exact bytes and
 * what else the folder holds. Successful saves must equal kSaved, and failures must leave the
 * previous bytes in place with no stray files. Some tests read the file back with
 * load_user_material_db to confirm a round trip. One checks detail::save_failure's mapping from
 * error codes to messages without any real write.
 */
#include "user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "materials/material_db.h"
#include "user_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using materials::load_user_material_db;
using materials::save_user_material_db;
using materials::SaveResult;
using materials::Table;
using materials_test::folder_entries;
using materials_test::read_bytes;
using materials_test::UserFileTest;
using materials_test::write_bytes;

// The exact result a successful save must return; SaveResult is compared whole, so both the flag
// and the message must match.
const SaveResult kSaved{true, "Materials saved successfully."};

bool starts_with(const std::string& text, const std::string& start) {
  // rfind with position 0 can only match at the start, so this is a prefix test; an empty start
  // always matches.
  return text.rfind(start, 0) == 0;
}

TEST_F(UserFileTest, SavingAnEmptyTableWritesExactlyBraces) {
  // An empty mapping is written compactly as two bytes with no newline, and the save prints
  // nothing to the console.
  EXPECT_EQ(save_user_material_db(Table::object()), kSaved);
  EXPECT_EQ(read_bytes(user_file()), "{}");
  EXPECT_TRUE(console_lines().empty());
}

// The record the editor saves, byte for byte, and nothing else left in the folder.
TEST_F(UserFileTest, SavesAnEditorRecordAsExactBytes) {
  // The existing entry must survive a load, edit and save cycle and stay ahead of the new one,
  // since the expected output keeps insertion order.
  write_bytes(user_file(), R"({"Old": {}})");
  Table table = load_user_material_db();
  table["Hard Brass"] = Table::parse(
      R"({"Drilling": {"Vc": 90.0, "fn_tiers": [[2.0, 0.03], [10.0, 0.14]]},)"
      R"( "Tapping": {"Vc": 18.0, "fn_is_pitch": true}, "Milling": {"Vc": 150.0, "fz": 0.06}})");

  EXPECT_EQ(save_user_material_db(table), kSaved);

  // Four-space indentation, no trailing newline, and reals that are whole numbers keep their .0
  // (90.0, not 90).
  EXPECT_EQ(read_bytes(user_file()),
            "{\n"
            "    \"Old\": {},\n"
            "    \"Hard Brass\": {\n"
            "        \"Drilling\": {\n"
            "            \"Vc\": 90.0,\n"
            "            \"fn_tiers\": [\n"
            "                [\n"
            "                    2.0,\n"
            "                    0.03\n"
            "                ],\n"
            "                [\n"
            "                    10.0,\n"
            "                    0.14\n"
            "                ]\n"
            "            ]\n"
            "        },\n"
            "        \"Tapping\": {\n"
            "            \"Vc\": 18.0,\n"
            "            \"fn_is_pitch\": true\n"
            "        },\n"
            "        \"Milling\": {\n"
            "            \"Vc\": 150.0,\n"
            "            \"fz\": 0.06\n"
            "        }\n"
            "    }\n"
            "}");
  // Only the target file remains, so nothing used while writing may be left behind after a
  // success.
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

TEST_F(UserFileTest, NonAsciiNameRoundTripsThroughEscapes) {
  const std::string name = "Stahl M\xc3\xbcller \xf0\x9f\x94\xa9";  // "Stahl Müller 🔩"
  ASSERT_EQ(save_user_material_db({{name, {{"Milling", {{"fz", 0.05}}}}}}), kSaved);

  EXPECT_NE(read_bytes(user_file()).find(R"("Stahl M\u00fcller \ud83d\udd29": {)"),
            std::string::npos);
  const Table read_back = load_user_material_db();
  ASSERT_TRUE(read_back.contains(name));
  EXPECT_EQ(read_back[name]["Milling"]["fz"], 0.05);
}

TEST_F(UserFileTest, RealTierValuesReadBackAsReals) {
  ASSERT_EQ(save_user_material_db({{"M", {{"Drilling", {{"fn_tiers", {{2.0, 0.03}}}}}}}}), kSaved);

  const Table tier = load_user_material_db()["M"]["Drilling"]["fn_tiers"][0];
  // 2.0 must come back as a float rather than the integer 2, which dump confirms by printing 2.0.
  EXPECT_TRUE(tier[0].is_number_float());
  EXPECT_TRUE(tier[1].is_number_float());
  EXPECT_EQ(tier.dump(), "[2.0,0.03]");
}

TEST_F(UserFileTest, RefusesToSaveAnythingButAMappingAndLeavesTheFile) {
  write_bytes(user_file(), "{}");
  // An array, a string, a number and a default-constructed Table are each refused with the same
  // message, and the file keeps its bytes.
  for (const Table& not_a_mapping : {Table::array(), Table("text"), Table(3), Table()}) {
    EXPECT_EQ(save_user_material_db(not_a_mapping),
              (SaveResult{false, "Data to save must be a dictionary."}));
  }
  EXPECT_EQ(read_bytes(user_file()), "{}");
}

// A table JSON cannot hold fails as a whole; the file keeps its old content.
TEST_F(UserFileTest, ANonFiniteNumberFailsTheSaveAndKeepsTheOldFile) {
  write_bytes(user_file(), R"({"Old": 1})");
  // Infinity has no JSON form, so the save fails and the message names the offending key path
  // joined by " > ".
  const auto [saved, message] = save_user_material_db(
      {{"M", {{"Milling", {{"fz", std::numeric_limits<double>::infinity()}}}}}});

  EXPECT_FALSE(saved);
  EXPECT_EQ(message,
            "Could not write User_Materials.json.\nError: the number inf cannot be stored in JSON "
            "(at \"M\" > \"Milling\" > \"fz\")");
  EXPECT_EQ(read_bytes(user_file()), R"({"Old": 1})");
  // Besides the untouched old bytes, no partial file is left beside it.
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

TEST_F(UserFileTest, SavingIntoARemovedFolderFails) {
  fs::remove_all(user_folder());

  // The failure must carry the operating system's message for the missing folder, and the save
  // must not create the folder again.
  const auto [saved, message] = save_user_material_db({{"M", 1}});

  EXPECT_FALSE(saved);
  EXPECT_TRUE(starts_with(message, "Could not write User_Materials.json.\nError: ")) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(user_folder()));
}

// Root ignores permission bits, but not the immutable attribute: the operating system then
// refuses the save, whether the folder or the file itself is locked.
class RefusedSave : public UserFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefusedSave, GivesThePermissionMessageAndKeepsTheOldFile) {
  // true locks the folder, false the file itself, as the suite instantiation below names them.
  const bool lock_folder = GetParam();
  write_bytes(user_file(), R"({"Old": 1})");
  materials_test::ScopedImmutable locked(lock_folder ? user_folder() : user_file());
  // When the attribute cannot be set here, the test is skipped rather than failed.
  if (!locked.active()) {
    GTEST_SKIP() << "cannot mark files immutable here";
  }

  const auto [saved, message] = save_user_material_db({{"New", 2}});

  EXPECT_FALSE(saved);
  // The permission message carries the full path from USER_MATERIALS_PATH, unlike the general
  // message, which names only the file.
  const std::string start =
      "Permission denied writing to:\n" + materials::USER_MATERIALS_PATH() + "\nError: ";
  EXPECT_TRUE(starts_with(message, start)) << message;
  EXPECT_NE(message.find("Operation not permitted"), std::string::npos) << message;
  EXPECT_EQ(read_bytes(user_file()), R"({"Old": 1})");
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

INSTANTIATE_TEST_SUITE_P(LockedFolderOrFile, RefusedSave, ::testing::Bool(),
                         [](const auto& test_case) { return test_case.param ? "folder" : "file"; });

// EACCES cannot be provoked for root, so the mapping from error code to message is checked
// on its own.
TEST_F(UserFileTest, ErrorCodesMapToThePermissionOrTheGeneralMessage) {
  const std::string path = materials::USER_MATERIALS_PATH();
  struct Case {
    std::error_code code;
    bool permission;
  };
  // EACCES in either category and EPERM count as permission errors; ENOSPC, EROFS and an empty
  // error code fall to the general message.
  for (const Case& c :
       {Case{{EACCES, std::generic_category()}, true}, Case{{EPERM, std::generic_category()}, true},
        Case{{EACCES, std::system_category()}, true},
        Case{{ENOSPC, std::generic_category()}, false},
        Case{{EROFS, std::generic_category()}, false}, Case{{}, false}}) {
    const SaveResult expected =
        c.permission ? SaveResult{false, "Permission denied writing to:\n" + path + "\nError: why"}
                     : SaveResult{false, "Could not write User_Materials.json.\nError: why"};
    // The text after "Error: " is the second argument as given, so only the mapping decides which
    // first line appears.
    EXPECT_EQ(materials::detail::save_failure(c.code, "why"), expected) << c.code.message();
  }
}

TEST_F(UserFileTest, ASaveKeepsTheFilesPermissionsAndALinkInPlace) {
  const fs::path elsewhere = home_.path() / "synced.json";
  write_bytes(elsewhere, "{}");
  fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
  // The user file becomes a symlink to a file outside the folder that has owner-only permissions.
  fs::create_symlink(elsewhere, user_file());

  ASSERT_EQ(save_user_material_db({{"M", 1}}), kSaved);

  // The save must write through the link into its target rather than replace the link with a
  // regular file, and must keep the target's mode.
  EXPECT_TRUE(fs::is_symlink(user_file()));
  EXPECT_EQ(read_bytes(elsewhere), "{\n    \"M\": 1\n}");
  EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Only the target lives in the home directory afterwards, so nothing was created beside it.
  EXPECT_EQ(folder_entries(home_.path()), std::vector<std::string>{"synced.json"});
}

// The user's unreadable file is their data: the save that replaces it keeps it under a new
// name first, and never over an earlier kept copy.
TEST_F(UserFileTest, AnUnreadableFileIsKeptAsideBeforeASaveReplacesIt) {
  // A truncated object, an array rather than a mapping, and a name with a byte that is not valid
  // UTF-8; each loads as an empty table.
  const std::vector<std::string> unreadable = {"{\"Mine\": {\"Vc\": 1}", "[]",
                                               "{\"Acier \xe9\": {}}"};
  for (const std::string& old_content : unreadable) {
    write_bytes(user_file(), old_content);
    ASSERT_TRUE(load_user_material_db().empty());
    // Three saves in a row over unreadable files must each keep a copy under a distinct name, none
    // overwriting the one before.
    ASSERT_EQ(save_user_material_db({{"New", 2}}), kSaved);
    EXPECT_EQ(read_bytes(user_file()), "{\n    \"New\": 2\n}");
  }

  std::vector<std::string> kept_contents;
  for (const std::string& name : folder_entries(user_folder())) {
    if (name != "User_Materials.json") {
      EXPECT_TRUE(starts_with(name, "User_Materials.json.unreadable-")) << name;
      kept_contents.push_back(read_bytes(user_folder() / name));
    }
  }
  // The kept names' suffixes give no known order, so the contents are compared as sorted lists.
  std::sort(kept_contents.begin(), kept_contents.end());
  std::vector<std::string> expected = unreadable;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept_contents, expected);
}

TEST_F(UserFileTest, AReadableFileIsReplacedWithoutKeepingACopy) {
  write_bytes(user_file(), R"({"Old": 1})");
  ASSERT_EQ(save_user_material_db({{"New", 2}}), kSaved);
  // A file that loaded fine is simply overwritten, leaving no .unreadable- copy.
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

}  // namespace
