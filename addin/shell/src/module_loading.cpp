#include "module_loading.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/api/adsk.h"
#include "vantor/addin_state.h"
#include "vantor/failure_text.h"

namespace vantor {

namespace {

const std::string MATERIALS_LIBRARY_FILE = "libmaterials.so";
const std::string MATERIALS_ENTRY = "materials_load";

// Any object of this library will do for dladdr; a variable avoids casting a function pointer.
const char own_module_anchor = 0;

void* materials_library_handle = nullptr;

std::filesystem::path own_module_file() {
  Dl_info info{};
  if (dladdr(&own_module_anchor, &info) == 0 || info.dli_fname == nullptr ||
      *info.dli_fname == '\0') {
    throw std::runtime_error("the add-in could not find its own module file");
  }
  return std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname));
}

void locate_own_files() {
  const std::filesystem::path file = own_module_file();
  current_file_path = file.string();
  current_dir = file.parent_path().string();
}

// Console lines of the material database go to the host's text console, one line each.
void write_to_host_console(const std::string& line) {
  if (auto app = host::core::Application::get()) {
    app->log(line);
  }
}

// The companion library is opened by its full path in the add-in folder, so no search path is
// involved; RTLD_LOCAL keeps its symbols from mixing with those of other add-ins.
const ::materials::Module* open_materials_library(const std::string& folder) {
  if (folder.empty()) {
    return nullptr;
  }
  const std::string path = (std::filesystem::path(folder) / MATERIALS_LIBRARY_FILE).string();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    return nullptr;
  }
  using LoadEntry = decltype(&materials_load);
  auto entry = reinterpret_cast<LoadEntry>(dlsym(handle, MATERIALS_ENTRY.c_str()));
  ::materials::ConsoleSink sink = write_to_host_console;
  const ::materials::Module* module = entry != nullptr ? entry(&sink) : nullptr;
  if (module == nullptr) {
    dlclose(handle);
    return nullptr;
  }
  materials_library_handle = handle;
  return module;
}

void show_materials_load_error() {
  auto app = host::core::Application::get();
  if (!app) {
    return;
  }
  auto ui = app->userInterface();
  if (!ui) {
    return;
  }
  ui->messageBox(
      "Fatal Error: Could not import 'materials'.\nMake sure the file is in the same folder as "
      "this Add-In.",
      "OSTREL TOOLS Load Error");
}

void load_materials() {
  materials = open_materials_library(current_dir);
  if (materials == nullptr) {
    try {
      show_materials_load_error();
    } catch (...) {
      // The message is a courtesy; the add-in loads without materials either way.
    }
  }
}

void reset_module_state() {
  _handlers.clear();
  _commandInputs.clear();
  _tool_lib_paths.clear();
  _material_manager_state = MaterialManagerState{};
}

}  // namespace

void load_addin_module() {
  try {
    locate_own_files();
  } catch (...) {
    try {
      write_to_host_console("Error in vantor sys.path: " +
                            failure_description(std::current_exception()));
    } catch (...) {
    }
  }

  if (current_dir.empty()) {
    locate_own_files();
  }
  RESOURCES_DIR = (std::filesystem::path(current_dir) / "resources").string();

  load_materials();
  reset_module_state();
}

void unload_addin_module() {
  materials = nullptr;
  if (materials_library_handle != nullptr) {
    dlclose(materials_library_handle);
    materials_library_handle = nullptr;
  }
}

}  // namespace vantor
