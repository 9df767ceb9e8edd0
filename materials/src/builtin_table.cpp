#include <array>
#include <string>

#include "materials/material_db.h"

namespace materials {
namespace {

// Every built-in material drills with the same tier diameters (mm, integers); only the feeds
// (mm/rev, reals) differ.
constexpr std::array<int, 8> kTierDiameters = {2, 4, 6, 10, 15, 20, 25, 30};
using TierFeeds = std::array<double, kTierDiameters.size()>;

struct BuiltinRow {
  const char* name;
  int drilling_vc;  // m/min
  TierFeeds feeds;
  int tapping_vc;  // m/min
  int milling_vc;  // m/min
  double fz;       // mm/tooth
};

// clang-format off
constexpr std::array<BuiltinRow, 28> kBuiltinRows = {{
  {"SS400 (Low Carbon Steel)",        20,  {0.03, 0.06, 0.09, 0.14, 0.22, 0.28, 0.34, 0.38}, 10, 150, 0.08},
  {"S45C (Medium Carbon Steel)",      18,  {0.03, 0.06, 0.09, 0.15, 0.24, 0.3,  0.37, 0.42}, 10, 130, 0.07},
  {"S50C (High Carbon Steel)",        15,  {0.02, 0.05, 0.08, 0.14, 0.2,  0.27, 0.33, 0.37},  8, 110, 0.06},
  {"40Cr (Chromium Steel Alloy)",     16,  {0.02, 0.05, 0.08, 0.14, 0.23, 0.29, 0.34, 0.38},  8, 120, 0.06},
  {"42CrMo4 (Chromoly Alloy Steel)",  13,  {0.02, 0.05, 0.08, 0.13, 0.21, 0.27, 0.33, 0.37},  6, 100, 0.05},
  {"SCM440 (Cr-Mo Alloy Steel)",      14,  {0.02, 0.05, 0.08, 0.13, 0.21, 0.27, 0.33, 0.37},  7, 100, 0.05},
  {"SKD11 (Cold Work Tool Steel)",     7,  {0.01, 0.03, 0.04, 0.08, 0.12, 0.17, 0.21, 0.25},  4,  60, 0.03},
  {"SKD61 (Hot Work Tool Steel)",      9,  {0.01, 0.03, 0.04, 0.08, 0.12, 0.17, 0.21, 0.25},  5,  65, 0.03},
  {"NAK80 (Pre-hardened Mold Steel)", 11,  {0.01, 0.03, 0.04, 0.08, 0.12, 0.17, 0.2,  0.25},  6,  70, 0.03},
  {"SS303 (Free-machining)",          30,  {0.03, 0.05, 0.08, 0.13, 0.2,  0.25, 0.29, 0.34}, 10, 120, 0.06},
  {"SS304 (General)",                 25,  {0.03, 0.05, 0.08, 0.13, 0.2,  0.24, 0.27, 0.31},  8, 100, 0.05},
  {"SS316 (Marine)",                  20,  {0.02, 0.05, 0.08, 0.12, 0.18, 0.23, 0.27, 0.31},  6, 100, 0.05},
  {"SS316L (Low Carbon)",             20,  {0.02, 0.05, 0.08, 0.12, 0.18, 0.23, 0.27, 0.31},  6, 100, 0.05},
  {"17-4 PH",                         17,  {0.02, 0.04, 0.06, 0.11, 0.16, 0.21, 0.25, 0.29},  5,  80, 0.04},
  {"Duplex 2205",                     15,  {0.02, 0.04, 0.06, 0.11, 0.15, 0.2,  0.23, 0.27},  4,  80, 0.04},
  {"AL1100 (Commercial)",            225,  {0.04, 0.09, 0.14, 0.2,  0.25, 0.3,  0.35, 0.42}, 30, 350, 0.12},
  {"AL2025 (Wrought)",               200,  {0.04, 0.09, 0.14, 0.2,  0.25, 0.3,  0.35, 0.42}, 28, 300, 0.1},
  {"AL6061 (Al-Mg-Si)",              175,  {0.03, 0.07, 0.11, 0.16, 0.23, 0.27, 0.34, 0.4},  25, 300, 0.1},
  {"AL7075 (High Strength)",         155,  {0.03, 0.06, 0.11, 0.16, 0.21, 0.25, 0.29, 0.35}, 20, 150, 0.07},
  {"C360 Brass (Free-Cutting)",      100,  {0.03, 0.06, 0.09, 0.14, 0.23, 0.29, 0.34, 0.38}, 20, 180, 0.07},
  {"C932 Brass (Bearing Bronze)",     80,  {0.02, 0.04, 0.07, 0.11, 0.18, 0.23, 0.27, 0.31}, 18, 150, 0.06},
  {"C110 Copper (Electrolytic)",      60,  {0.02, 0.04, 0.07, 0.11, 0.17, 0.22, 0.26, 0.3},  15, 200, 0.08},
  {"ABS",                            225,  {0.07, 0.15, 0.22, 0.3,  0.37, 0.45, 0.52, 0.6},  20, 250, 0.15},
  {"POM (Delrin)",                   200,  {0.08, 0.18, 0.27, 0.36, 0.45, 0.54, 0.63, 0.75}, 20, 250, 0.15},
  {"PEEK",                           125,  {0.03, 0.07, 0.11, 0.16, 0.23, 0.27, 0.34, 0.4},  18, 120, 0.1},
  {"EVA Foam",                       350,  {0.15, 0.3,  0.45, 0.6,  0.75, 0.9,  1.05, 1.2},  30, 350, 0.2},
  {"MDF",                            250,  {0.07, 0.15, 0.22, 0.3,  0.37, 0.45, 0.52, 0.6},  25, 300, 0.18},
  {"Hardwood",                       215,  {0.07, 0.15, 0.22, 0.3,  0.37, 0.45, 0.52, 0.6},  20, 250, 0.18},
}};
// clang-format on

// Builds a record with the fields in their fixed order. The int and double members keep
// each number's kind (integer or real) in the JSON value.
Table make_record(const BuiltinRow& row) {
  Table tiers = Table::array();
  for (std::size_t i = 0; i < kTierDiameters.size(); ++i) {
    tiers.push_back(Table::array({kTierDiameters[i], row.feeds[i]}));
  }
  Table record = Table::object();
  record["Drilling"] = {{"Vc", row.drilling_vc}, {"fn_tiers", std::move(tiers)}};
  record["Tapping"] = {{"Vc", row.tapping_vc}, {"fn_is_pitch", true}};
  record["Milling"] = {{"Vc", row.milling_vc}, {"fz", row.fz}};
  return record;
}

Table make_builtin_table() {
  Table table = Table::object();
  for (const BuiltinRow& row : kBuiltinRows) {
    table[row.name] = make_record(row);
  }
  return table;
}

}  // namespace

const Table& DEFAULT_MATERIAL_DB() {
  static const Table table = make_builtin_table();
  return table;
}

}  // namespace materials
