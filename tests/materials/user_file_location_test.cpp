/*
 * Tests where the library puts the user file: in an OstrelTools folder below APPDATA, in the home
 * directory's OstrelTools folder when APPDATA is unset or empty, and directly in the home
 * directory when that folder cannot be created. Each test sets APPDATA first and then calls
 * relocate_for_tests, which computes the location again from the current environment and routes
 * console lines to the fixture. The results are checked through APP_DATA_DIR, OSTREL_DATA_FOLDER,
 * HOME_DIR and USER_MATERIALS_PATH, and through real saves and loads.
 */
#include "user_file_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "materials/material_db.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using materials_test::ConsoleLines;
using materials_test::ScopedEnv;
using materials_test::TempDir;

// A user with a temporary home; each test decides what APPDATA is and then loads the location.
class UserFileLocationTest : public ::testing::Test {
 protected:
  // The sink lambda points at this fixture's ConsoleLines, so it is cleared on teardown before
  // that object is destroyed.
  ~UserFileLocationTest() override { materials::set_console_sink({}); }

  void locate_with_appdata(const std::optional<std::string>& appdata) {
    // emplace destroys any earlier ScopedEnv first, restoring APPDATA before setting it again; the
    // optional lets each test choose the value before anything is set.
    appdata_env_.emplace("APPDATA", appdata);
    materials::detail::relocate_for_tests(console_.sink());
  }

  TempDir root_;
  TempDir home_;
  ScopedEnv home_env_{"HOME", home_.path().string()};
  std::optional<ScopedEnv> appdata_env_;
  ConsoleLines console_;
};

TEST_F(UserFileLocationTest, CreatesTheFolderWithItsParentsBelowAppdataSilently) {
  const fs::path appdata = root_.path() / "Roaming" / "deeper";
  locate_with_appdata(appdata.string());

  EXPECT_TRUE(console_.lines.empty());
  EXPECT_TRUE(fs::is_directory(appdata / "OstrelTools"));
  EXPECT_EQ(materials::APP_DATA_DIR(), appdata.string());
  EXPECT_EQ(materials::OSTREL_DATA_FOLDER(), (appdata / "OstrelTools").string());
  EXPECT_EQ(materials::USER_MATERIALS_PATH(),
            (appdata / "OstrelTools" / "User_Materials.json").string());
  // HOME_DIR stays empty here and in the missing-APPDATA case; only the fallback after a failed
  // creation fills it.
  EXPECT_EQ(materials::HOME_DIR(), "");
}

class MissingAppdata : public UserFileLocationTest,
                       public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(MissingAppdata, WarnsAndUsesTheFolderInTheHomeDirectory) {
  locate_with_appdata(GetParam());

  EXPECT_EQ(console_.lines,
            std::vector<std::string>{"Warning (materials): APPDATA env not found. Falling back to "
                                     "HOME_DIR."});
  EXPECT_TRUE(fs::is_directory(home_.path() / "OstrelTools"));
  EXPECT_EQ(materials::APP_DATA_DIR(), home_.path().string());
  EXPECT_EQ(materials::USER_MATERIALS_PATH(),
            (home_.path() / "OstrelTools" / "User_Materials.json").string());
  EXPECT_EQ(materials::HOME_DIR(), "");
}

// Both an unset variable and an empty one count as missing APPDATA.
INSTANTIATE_TEST_SUITE_P(UnsetOrEmpty, MissingAppdata,
                         ::testing::Values(std::nullopt, std::optional<std::string>("")));

// A file where the folder should be is left alone: no fallback, the file just cannot be
// kept there.
TEST_F(UserFileLocationTest, LeavesARegularFileWhereTheFolderShouldBe) {
  // A regular file named OstrelTools takes the folder's place; locating gives no console line and
  // still keeps the path below it, so only the later save reports the problem.
  materials_test::write_bytes(root_.path() / "OstrelTools", "not a folder");
  locate_with_appdata(root_.path().string());

  EXPECT_TRUE(console_.lines.empty());
  EXPECT_EQ(materials_test::read_bytes(root_.path() / "OstrelTools"), "not a folder");
  EXPECT_EQ(materials::USER_MATERIALS_PATH(),
            (root_.path() / "OstrelTools" / "User_Materials.json").string());

  EXPECT_TRUE(materials::load_user_material_db().empty());
  // The path runs through OstrelTools, which is not a folder, so the save fails with 'Not a
  // directory' and reports it in its result rather than on the console.
  const auto [saved, message] = materials::save_user_material_db({{"Mine", 1}});
  EXPECT_FALSE(saved);
  EXPECT_EQ(message.rfind("Could not write User_Materials.json.\nError: ", 0), 0u) << message;
  EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
  EXPECT_TRUE(console_.lines.empty());
}

// When the folder cannot be made, the file lies directly in the home directory, and works.
TEST_F(UserFileLocationTest, FallsBackToTheHomeDirectoryWhenTheFolderCannotBeCreated) {
  materials_test::write_bytes(root_.path() / "plain-file", "");
  // APPDATA lies below a regular file, so creating the folder and its parents fails with 'Not a
  // directory', which triggers the fallback to the home directory itself.
  locate_with_appdata((root_.path() / "plain-file" / "Roaming").string());

  ASSERT_EQ(console_.lines.size(), 1u);
  const std::string& line = console_.lines[0];
  EXPECT_EQ(line.rfind("CRITICAL (materials): Failed to create APPDATA path: ", 0), 0u) << line;
  EXPECT_NE(line.find("Not a directory"), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with(". Falling back to HOME_DIR.")) << line;
  EXPECT_EQ(materials::HOME_DIR(), home_.path().string());
  EXPECT_EQ(materials::USER_MATERIALS_PATH(), (home_.path() / "User_Materials.json").string());
  // In this fallback no OstrelTools folder is made in the home directory; the file sits directly
  // beside the home directory's other entries.
  EXPECT_FALSE(fs::exists(home_.path() / "OstrelTools"));

  EXPECT_TRUE(materials::save_user_material_db({{"Mine", 1}}).first);
  EXPECT_EQ(materials::load_user_material_db(), (materials::Table{{"Mine", 1}}));
}

// The same holds when the operating system refuses to create the folder.
TEST_F(UserFileLocationTest, FallsBackToTheHomeDirectoryWhenCreatingIsRefused) {
  // Marking root_ immutable stops even root from adding the folder, which gives 'Operation not
  // permitted'; where the flag cannot be set, the test is skipped.
  materials_test::ScopedImmutable locked(root_.path());
  if (!locked.active()) {
    GTEST_SKIP() << "cannot mark a folder immutable here";
  }
  locate_with_appdata(root_.path().string());

  ASSERT_EQ(console_.lines.size(), 1u);
  EXPECT_EQ(console_.lines[0].rfind("CRITICAL (materials): Failed to create APPDATA path: ", 0),
            0u);
  EXPECT_NE(console_.lines[0].find("Operation not permitted"), std::string::npos);
  EXPECT_EQ(materials::USER_MATERIALS_PATH(), (home_.path() / "User_Materials.json").string());
}

}  // namespace
