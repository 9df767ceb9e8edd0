/*
 * Holds the metric thread table and its lookups. find and at search by designation, and
 * designations lists the names by nominal size. match_thread maps a diameter in millimetres to the
 * first row whose band, widened by THREAD_MATCH_EPSILON_MM on both sides, contains it.
 */
#include "vantor/holes/thread_table.h"

#include <algorithm>
#include <stdexcept>

namespace vantor {

// Band, tap drill, nominal and pitch per thread. The band is 0.004 mm wide; it is the range of
// modelled diameters that identify the thread, which is why it does not always hold the tap
// drill.
constinit const ThreadTable THREAD_RANGES{{{
    {"M1x0.25", {0.767, 0.771, 0.75, 1.0, 0.25}},
    {"M1.2x0.25", {0.967, 0.971, 0.95, 1.2, 0.25}},
    {"M1.4x0.3", {1.109, 1.113, 1.1, 1.4, 0.3}},
    {"M1.6x0.35", {1.269, 1.273, 1.25, 1.6, 0.35}},
    {"M1.8x0.35", {1.469, 1.473, 1.45, 1.8, 0.35}},
    {"M2x0.4", {1.621, 1.625, 1.6, 2.0, 0.4}},
    {"M2.5x0.45", {2.074, 2.078, 2.05, 2.5, 0.45}},
    {"M3x0.5", {2.527, 2.531, 2.5, 3.0, 0.5}},
    {"M3.5x0.6", {2.928, 2.932, 2.9, 3.5, 0.6}},
    {"M4x0.7", {3.33, 3.334, 3.3, 4.0, 0.7}},
    {"M5x0.8", {4.232, 4.236, 4.2, 5.0, 0.8}},
    {"M6x1.0", {5.033, 5.037, 5.0, 6.0, 1.0}},
    {"M7x1.0", {6.033, 6.037, 6.0, 7.0, 1.0}},
    {"M8x1.25", {6.828, 6.832, 6.8, 8.0, 1.25}},
    {"M10x1.5", {8.524, 8.528, 8.5, 10.0, 1.5}},
    {"M12x1.75", {10.222, 10.226, 10.2, 12.0, 1.75}},
    {"M14x2.0", {12.021, 12.025, 12.0, 14.0, 2.0}},
    {"M16x2.0", {14.021, 14.025, 14.0, 16.0, 2.0}},
    {"M18x2.5", {15.517, 15.521, 15.5, 18.0, 2.5}},
    {"M20x2.5", {17.517, 17.521, 17.5, 20.0, 2.5}},
    {"M22x2.5", {19.517, 19.521, 19.5, 22.0, 2.5}},
    {"M24x3.0", {21.0, 21.004, 21.0, 24.0, 3.0}},
    {"M27x3.0", {24.0, 24.004, 24.0, 27.0, 3.0}},
    {"M30x3.5", {26.489, 26.493, 26.5, 30.0, 3.5}},
    {"M33x3.5", {29.489, 29.493, 29.5, 33.0, 3.5}},
    {"M36x4.0", {31.968, 31.972, 32.0, 36.0, 4.0}},
    {"M39x4.0", {34.968, 34.972, 35.0, 39.0, 4.0}},
    {"M42x4.5", {37.462, 37.466, 37.5, 42.0, 4.5}},
    {"M45x4.5", {40.462, 40.466, 40.5, 45.0, 4.5}},
    {"M48x5.0", {42.94, 42.944, 43.0, 48.0, 5.0}},
    {"M52x5.0", {46.94, 46.944, 47.0, 52.0, 5.0}},
    {"M56x5.5", {50.469, 50.473, 50.5, 56.0, 5.5}},
    {"M60x5.5", {54.469, 54.473, 54.5, 60.0, 5.5}},
    {"M64x6.0", {57.903, 57.907, 58.0, 64.0, 6.0}},
    {"M68x6.0", {61.903, 61.907, 62.0, 68.0, 6.0}},
    {"M72x6.0", {65.903, 65.907, 66.0, 72.0, 6.0}},
    {"M76x6.0", {69.903, 69.907, 70.0, 76.0, 6.0}},
    {"M80x6.0", {73.903, 73.907, 74.0, 80.0, 6.0}},
    {"M90x6.0", {83.903, 83.907, 84.0, 90.0, 6.0}},
    {"M100x6.0", {93.903, 93.907, 94.0, 100.0, 6.0}},
}}};

// Linear search over the entries; it returns a copy of the row, or nothing for a designation the
// table lacks.
std::optional<ThreadRow> ThreadTable::find(std::string_view designation) const {
  for (const ThreadEntry& entry : entries_) {
    if (entry.designation == designation) {
      return entry.row;
    }
  }
  return std::nullopt;
}

// Same search as find, but an unknown designation is an error that throws std::out_of_range naming
// it; the returned reference points into the table.
const ThreadRow& ThreadTable::at(std::string_view designation) const {
  for (const ThreadEntry& entry : entries_) {
    if (entry.designation == designation) {
      return entry.row;
    }
  }
  throw std::out_of_range("Unknown thread designation: " + std::string(designation));
}

// Names come out by ascending nominal diameter, which for the present table is also its listed
// order.
std::vector<std::string> ThreadTable::designations() const {
  std::vector<const ThreadEntry*> by_nominal;
  by_nominal.reserve(entries_.size());
  for (const ThreadEntry& entry : entries_) {
    by_nominal.push_back(&entry);
  }
  // Sorting pointers leaves the table untouched, and the stable sort keeps rows with equal nominal
  // in table order.
  std::stable_sort(by_nominal.begin(), by_nominal.end(),
                   [](const ThreadEntry* left, const ThreadEntry* right) {
                     return left->row[THREAD_NOMINAL] < right->row[THREAD_NOMINAL];
                   });
  std::vector<std::string> names;
  names.reserve(by_nominal.size());
  for (const ThreadEntry* entry : by_nominal) {
    names.emplace_back(entry->designation);
  }
  return names;
}

// Scans in table order and returns the first matching entry, so where widened bands overlap the
// entry listed earlier wins. For example, 3.332 mm lies inside the M4x0.7 band from 3.33 to 3.334.
// A diameter outside every band gives nullptr.
const ThreadEntry* match_thread(double diameter_mm) {
  for (const ThreadEntry& entry : THREAD_RANGES) {
    if (entry.row[THREAD_BAND_LOWER] - THREAD_MATCH_EPSILON_MM <= diameter_mm &&
        diameter_mm <= entry.row[THREAD_BAND_UPPER] + THREAD_MATCH_EPSILON_MM) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace vantor
