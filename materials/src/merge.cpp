#include <exception>
#include <string>
#include <unordered_map>

#include "console.h"
#include "materials/material_db.h"
#include "user_file.h"

namespace materials {

Table get_merged_material_db() {
  Table merged = DEFAULT_MATERIAL_DB();
  try {
    // A built-in name is replaced in its place, any other name appended; the user's record
    // replaces the built-in one as a whole. The built-in names are found by hash and the rest
    // appended directly, since the ordered table's own lookup searches every entry and would
    // make a large user file take quadratic time.
    Table user_table = detail::read_user_table(false);
    auto& entries = merged.get_ref<Table::object_t&>();
    std::unordered_map<std::string, std::size_t> builtin_places;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      builtin_places.emplace(entries.begin()[i].first, i);
    }
    for (auto& [name, record] : user_table.get_ref<Table::object_t&>()) {
      if (const auto found = builtin_places.find(name); found != builtin_places.end()) {
        entries.begin()[found->second].second = std::move(record);
      } else {
        entries.emplace_back(name, std::move(record));
      }
    }
  } catch (const std::exception& failure) {
    detail::write_console_line(std::string("Error during merge process: ") + failure.what() +
                               ". Using default DB only.");
  }
  return merged;
}

}  // namespace materials
