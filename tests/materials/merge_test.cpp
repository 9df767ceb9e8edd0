#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/material_db.h"
#include "user_file_fixture.h"

namespace {

using materials::DEFAULT_MATERIAL_DB;
using materials::get_merged_material_db;
using materials::save_user_material_db;
using materials::Table;
using materials_test::UserFileTest;

std::vector<std::string> names_of(const Table& table) {
  std::vector<std::string> names;
  for (const auto& [name, record] : table.items()) {
    names.push_back(name);
  }
  return names;
}

TEST_F(UserFileTest, WithoutAUserFileTheMergeIsTheBuiltinTable) {
  const Table merged = get_merged_material_db();
  EXPECT_EQ(merged.size(), 28u);
  EXPECT_EQ(merged.dump(), DEFAULT_MATERIAL_DB().dump());
  EXPECT_TRUE(console_lines().empty());
}

// A built-in name keeps its place and takes the user's whole record (no built-in field
// survives); other names follow after the last built-in, in the user file's order.
TEST_F(UserFileTest, UserEntriesReplaceBuiltinsInPlaceAndOthersFollow) {
  const Table user_record = Table::parse(R"({"Drilling": {"Vc": 30.0}, "Extra": "kept"})");
  ASSERT_TRUE(save_user_material_db({{"Zinc Alloy", {{"Milling", {{"Vc", 200.0}}}}},
                                     {"SS304 (General)", user_record}})
                  .first);

  const Table merged = get_merged_material_db();

  std::vector<std::string> expected = names_of(DEFAULT_MATERIAL_DB());
  expected.push_back("Zinc Alloy");
  EXPECT_EQ(names_of(merged), expected);
  EXPECT_EQ(merged["SS304 (General)"].dump(), user_record.dump());
  EXPECT_EQ(merged["SS303 (Free-machining)"], DEFAULT_MATERIAL_DB()["SS303 (Free-machining)"]);
}

// Merges, saves and deletions of overrides never touch the built-in table: removing the
// override brings the built-in record back.
TEST_F(UserFileTest, TheBuiltinTableIsUnchangedByMergesAndSaves) {
  const std::string before = DEFAULT_MATERIAL_DB().dump();
  Table user = {{"ABS", {{"Tapping", {{"Vc", 1.0}}}}}};
  ASSERT_TRUE(save_user_material_db(user).first);
  Table merged = get_merged_material_db();
  merged["ABS"]["Tapping"]["Vc"] = 99;
  merged.erase("PEEK");

  user.erase("ABS");
  ASSERT_TRUE(save_user_material_db(user).first);

  EXPECT_EQ(DEFAULT_MATERIAL_DB().dump(), before);
  EXPECT_EQ(get_merged_material_db().dump(), before);
}

TEST_F(UserFileTest, AnUnreadableUserFileMergesAsTheBuiltinTable) {
  materials_test::write_bytes(user_file(), "[]");

  EXPECT_EQ(get_merged_material_db().dump(), DEFAULT_MATERIAL_DB().dump());
  EXPECT_EQ(console_lines(),
            std::vector<std::string>{"Warning (materials): User_Materials.json does not contain "
                                     "a valid dictionary. Returning empty."});
}

}  // namespace
