// The two functions the host calls by name after loading the plug-in: `run` when it starts
// the add-in and `stop` when it stops it. Beside `found_holes` (found_holes_entry.cpp) they are
// the only symbols the plug-in exports.

#include <string>

#include "lifecycle.h"
#include "module_loading.h"

namespace {

// The host may start and stop the add-in more than once while the plug-in stays in memory (it
// is linked with -z nodelete, see CMakeLists.txt); each start after a stop is a fresh load.
bool module_loaded = false;

std::string context_text(const char* context) {
  return context != nullptr ? context : "";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool run(const char* context) {
  try {
    if (!module_loaded) {
      vantor::load_addin_module();
      module_loaded = true;
    }
    vantor::start_addin(context_text(context));
    return true;
  } catch (...) {
    // Only a plug-in that cannot even find its own file gets here; start_addin reports its own
    // failures.
    return false;
  }
}

extern "C" __attribute__((visibility("default"))) bool stop(const char* context) {
  try {
    vantor::stop_addin(context_text(context));
  } catch (...) {
  }
  vantor::unload_addin_module();
  module_loaded = false;
  return true;
}
