/*
 * Checks the built-in material table returned by DEFAULT_MATERIAL_DB: the exact list and order of
 * its material names, the exact JSON text of two records, and shape rules every record must meet.
 * The checks rely on the table keeping insertion order, since names_of reads keys in the order
 * items() yields them and the expected vectors are in table order. Integer versus real storage is
 * treated as part of each value, checked both through dump() text and through is_number_integer
 * and is_number_float.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/material_db.h"

namespace {

using materials::DEFAULT_MATERIAL_DB;
using materials::Table;

// Collects the member names of any object-valued Table, in iteration order. It works the same on
// the whole table, on one record or on one section.
std::vector<std::string> names_of(const Table& table) {
  std::vector<std::string> names;
  for (const auto& [name, record] : table.items()) {
    names.push_back(name);
  }
  return names;
}

TEST(BuiltinTable, HoldsTheTwentyEightMaterialsInTableOrder) {
  const std::vector<std::string> expected = {"SS400 (Low Carbon Steel)",
                                             "S45C (Medium Carbon Steel)",
                                             "S50C (High Carbon Steel)",
                                             "40Cr (Chromium Steel Alloy)",
                                             "42CrMo4 (Chromoly Alloy Steel)",
                                             "SCM440 (Cr-Mo Alloy Steel)",
                                             "SKD11 (Cold Work Tool Steel)",
                                             "SKD61 (Hot Work Tool Steel)",
                                             "NAK80 (Pre-hardened Mold Steel)",
                                             "SS303 (Free-machining)",
                                             "SS304 (General)",
                                             "SS316 (Marine)",
                                             "SS316L (Low Carbon)",
                                             "17-4 PH",
                                             "Duplex 2205",
                                             "AL1100 (Commercial)",
                                             "AL2025 (Wrought)",
                                             "AL6061 (Al-Mg-Si)",
                                             "AL7075 (High Strength)",
                                             "C360 Brass (Free-Cutting)",
                                             "C932 Brass (Bearing Bronze)",
                                             "C110 Copper (Electrolytic)",
                                             "ABS",
                                             "POM (Delrin)",
                                             "PEEK",
                                             "EVA Foam",
                                             "MDF",
                                             "Hardwood"};
  // Whole-vector comparison, so a missing, extra, renamed or moved material each fails the test.
  EXPECT_EQ(names_of(DEFAULT_MATERIAL_DB()), expected);
}

// The first row, read as a record, compared by its exact JSON text: field order, and integer
// against real, are part of the value.
TEST(BuiltinTable, FirstRecordHasItsFieldsInOrderAndItsNumbersOfTheirKind) {
  // dump() writes no spaces, prints integers without a point and prints reals with their digits. A
  // Vc stored as 20.0 instead of 20 would change this text and fail.
  EXPECT_EQ(DEFAULT_MATERIAL_DB()["SS400 (Low Carbon Steel)"].dump(),
            R"({"Drilling":{"Vc":20,"fn_tiers":[[2,0.03],[4,0.06],[6,0.09],[10,0.14],)"
            R"([15,0.22],[20,0.28],[25,0.34],[30,0.38]]},"Tapping":{"Vc":10,"fn_is_pitch":true},)"
            R"("Milling":{"Vc":150,"fz":0.08}})");
  EXPECT_EQ(DEFAULT_MATERIAL_DB()["EVA Foam"].dump(),
            R"({"Drilling":{"Vc":350,"fn_tiers":[[2,0.15],[4,0.3],[6,0.45],[10,0.6],)"
            R"([15,0.75],[20,0.9],[25,1.05],[30,1.2]]},"Tapping":{"Vc":30,"fn_is_pitch":true},)"
            R"("Milling":{"Vc":350,"fz":0.2}})");
}

TEST(BuiltinTable, EveryRecordHasAllFieldsWithSpeedsAndDiametersIntegerAndFeedsReal) {
  const std::vector<int> diameters = {2, 4, 6, 10, 15, 20, 25, 30};
  for (const auto& [name, record] : DEFAULT_MATERIAL_DB().items()) {
    SCOPED_TRACE(name);
    // ASSERT rather than EXPECT, so a record lacking a section stops here before the lookups below
    // index into it.
    ASSERT_EQ(names_of(record), (std::vector<std::string>{"Drilling", "Tapping", "Milling"}));
    EXPECT_EQ(names_of(record["Drilling"]), (std::vector<std::string>{"Vc", "fn_tiers"}));
    EXPECT_EQ(names_of(record["Tapping"]), (std::vector<std::string>{"Vc", "fn_is_pitch"}));
    EXPECT_EQ(names_of(record["Milling"]), (std::vector<std::string>{"Vc", "fz"}));
    EXPECT_TRUE(record["Drilling"]["Vc"].is_number_integer());
    EXPECT_TRUE(record["Tapping"]["Vc"].is_number_integer());
    EXPECT_TRUE(record["Milling"]["Vc"].is_number_integer());
    EXPECT_TRUE(record["Milling"]["fz"].is_number_float());
    EXPECT_EQ(record["Tapping"]["fn_is_pitch"], true);
    const Table& tiers = record["Drilling"]["fn_tiers"];
    // Guards tiers[i] below, since the loop runs over the eight expected diameters.
    ASSERT_EQ(tiers.size(), diameters.size());
    for (std::size_t i = 0; i < diameters.size(); ++i) {
      EXPECT_TRUE(tiers[i][0].is_number_integer());
      EXPECT_EQ(tiers[i][0], diameters[i]);
      EXPECT_TRUE(tiers[i][1].is_number_float());
      // Feeds must rise strictly from tier to tier. The first feed is compared against 0.0, so it
      // must be positive.
      EXPECT_GT(tiers[i][1].get<double>(), i == 0 ? 0.0 : tiers[i - 1][1].get<double>());
    }
  }
}

}  // namespace
