#include "materials/module.h"

#include "user_file_location.h"

namespace materials {
namespace {

const Module& the_module() {
  static const Module module{
      &DEFAULT_MATERIAL_DB(),
      &load_user_material_db,
      &save_user_material_db,
      &get_merged_material_db,
  };
  return module;
}

}  // namespace
}  // namespace materials

extern "C" const materials::Module* materials_load(materials::ConsoleSink* sink) {
  // No failure may cross the C boundary; locating never fails and a sink copy only fails
  // when memory runs out, which leaves the add-in without materials.
  try {
    materials::set_console_sink(sink != nullptr ? *sink : materials::ConsoleSink{});
    materials::detail::user_file_location();
    return &materials::the_module();
  } catch (...) {
    return nullptr;
  }
}
