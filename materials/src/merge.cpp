#include <exception>
#include <string>

#include "console.h"
#include "materials/material_db.h"

namespace materials {

Table get_merged_material_db() {
  Table merged = DEFAULT_MATERIAL_DB();
  try {
    // operator[] on an ordered table replaces a built-in name in its place and appends any
    // other name; the user's record replaces the built-in one as a whole.
    Table user_table = load_user_material_db();
    for (auto& [name, record] : user_table.items()) {
      merged[name] = std::move(record);
    }
  } catch (const std::exception& failure) {
    detail::write_console_line(std::string("Error during merge process: ") + failure.what() +
                               ". Using default DB only.");
  }
  return merged;
}

}  // namespace materials
