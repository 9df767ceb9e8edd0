/*
 * Tests how load_user_material_db reads the user file. A missing file gives an empty object and no
 * console line. A readable file comes back with its key order and its integer or real kinds. Each
 * kind of unreadable content gives an empty object, one console line and an untouched file. Every
 * test runs in UserFileTest, so the file lives in a fresh temporary APPDATA folder and console
 * lines are captured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "materials/material_db.h"
#include "user_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using materials::load_user_material_db;
using materials::Table;
using materials_test::UserFileTest;

TEST_F(UserFileTest, NoFileGivesAnEmptyTableSilently) {
  const Table table = load_user_material_db();
  EXPECT_TRUE(table.is_object());
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(console_lines().empty());
}

// Nothing is cached: every read sees the file as it is now, in its own order and kinds.
TEST_F(UserFileTest, ReadsTheFileAsItIsEachTime) {
  materials_test::write_bytes(user_file(), R"({"Zinc": {"Milling": {"Vc": 90}}})");
  EXPECT_EQ(load_user_material_db().dump(), R"({"Zinc":{"Milling":{"Vc":90}}})");

  // The second write changes Vc from integer 90 to real 90.0 and adds Acme; the dump shows both
  // changes, so the earlier read is not reused.
  materials_test::write_bytes(user_file(), R"({"Zinc": {"Milling": {"Vc": 90.0}}, "Acme": {}})");
  EXPECT_EQ(load_user_material_db().dump(), R"({"Zinc":{"Milling":{"Vc":90.0}},"Acme":{}})");
  EXPECT_TRUE(console_lines().empty());
}

struct UnreadableCase {
  const char* name;
  std::string content;
  std::string console_line_start;
};

void PrintTo(const UnreadableCase& unreadable_case, std::ostream* out) {
  *out << unreadable_case.name;
}

// Combines the file fixture with a parameter, so each unreadable case gets its own fresh folders
// and console.
class UnreadableUserFile : public UserFileTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

// Each problem has its console line; the table is empty and the file stays as it was.
TEST_P(UnreadableUserFile, GivesItsConsoleLineAndAnEmptyTableAndLeavesTheFile) {
  materials_test::write_bytes(user_file(), GetParam().content);

  const Table table = load_user_material_db();

  EXPECT_TRUE(table.is_object());
  EXPECT_TRUE(table.empty());
  ASSERT_EQ(console_lines().size(), 1u);
  // rfind from position 0 can only match at the start, so this checks a prefix; the reading-error
  // line may carry more text after it.
  EXPECT_EQ(console_lines()[0].rfind(GetParam().console_line_start, 0), 0u) << console_lines()[0];
  EXPECT_EQ(materials_test::read_bytes(user_file()), GetParam().content);
  // The folder holding only the file shows that a failed read creates or leaves no other entry.
  EXPECT_EQ(materials_test::folder_entries(user_folder()),
            std::vector<std::string>{"User_Materials.json"});
}

const std::string kNotADictionary =
    "Warning (materials): User_Materials.json does not contain a valid dictionary. "
    "Returning empty.";
const std::string kCorrupted =
    "Warning (materials): User_Materials.json is corrupted. Returning empty.";

// Two warnings separate content that parses but is not an object from content that does not parse;
// the not_utf8 case expects a reading error instead, with byte position 8 being the offset right
// after the eight bytes of {"Acier and its space. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableUserFile,
    ::testing::Values(UnreadableCase{"array", "[]", kNotADictionary},
                      UnreadableCase{"number", "42", kNotADictionary},
                      UnreadableCase{"byte_order_mark", "\xef\xbb\xbf{\"A\": {}}", kCorrupted},
                      UnreadableCase{"missing_closing_brace", "{\"A\": {\"Vc\": 1}", kCorrupted},
                      UnreadableCase{"empty", "", kCorrupted},
                      UnreadableCase{
                          "not_utf8", "{\"Acier \xe9\": {}}",
                          "Error reading User_Materials.json: ill-formed UTF-8 sequence at byte "
                          "position 8 (byte 0xe9)"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(UserFileTest, ADirectoryInPlaceOfTheFileIsAReadingError) {
  // create_directory puts a folder at the file's own path, so reading it fails with the system's
  // 'Is a directory' error.
  fs::create_directory(user_file());

  EXPECT_TRUE(load_user_material_db().empty());
  ASSERT_EQ(console_lines().size(), 1u);
  EXPECT_EQ(console_lines()[0].rfind("Error reading User_Materials.json: ", 0), 0u);
  EXPECT_NE(console_lines()[0].find("Is a directory"), std::string::npos) << console_lines()[0];
}

}  // namespace
