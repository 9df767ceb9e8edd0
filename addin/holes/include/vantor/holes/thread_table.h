#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Five numbers in millimetres, read by position (see the index names below).
using ThreadRow = std::array<double, 5>;

// Positions in a ThreadRow.
inline constexpr std::size_t THREAD_BAND_LOWER = 0;  // smallest modelled diameter of the band
inline constexpr std::size_t THREAD_BAND_UPPER = 1;  // largest modelled diameter of the band
inline constexpr std::size_t THREAD_TAP_DRILL = 2;   // standard tap-drill diameter
inline constexpr std::size_t THREAD_NOMINAL = 3;     // nominal (major) diameter
inline constexpr std::size_t THREAD_PITCH = 4;

// One ISO metric thread: its designation ("M6x1.0") and its row.
struct ThreadEntry {
  std::string_view designation;
  ThreadRow row;
};

// The built-in table of metric threads, in its fixed order (bands and nominal diameters rise
// with the order). Iterating it gives the entries in that order.
class ThreadTable {
 public:
  static constexpr std::size_t kRowCount = 40;
  using Entries = std::array<ThreadEntry, kRowCount>;

  explicit constexpr ThreadTable(const Entries& entries) : entries_(entries) {}

  constexpr std::size_t size() const { return entries_.size(); }
  constexpr auto begin() const { return entries_.begin(); }
  constexpr auto end() const { return entries_.end(); }

  // The row of a designation, or nothing when the text is not exactly a designation of the table.
  std::optional<ThreadRow> find(std::string_view designation) const;
  // The row of a designation known to come from the table; throws std::out_of_range otherwise.
  const ThreadRow& at(std::string_view designation) const;
  // Every designation, ascending by nominal diameter: the choices offered in dialogs.
  std::vector<std::string> designations() const;

 private:
  Entries entries_;
};

extern const ThreadTable THREAD_RANGES;

// Tolerance (mm) by which a modelled diameter may lie outside a thread's band and still match.
inline constexpr double THREAD_MATCH_EPSILON_MM = 0.00001;

// The first entry whose band, widened by THREAD_MATCH_EPSILON_MM at both (inclusive) ends,
// contains `diameter_mm`; null when none does.
const ThreadEntry* match_thread(double diameter_mm);

}  // namespace vantor
