#include "addin_module.h"

#include <dlfcn.h>

#include <system_error>

#include "host/sim/sim_host.h"

namespace host::sim {

namespace {

std::string lastDlError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

AddInModule::Entry resolve(void* handle, const char* name, const std::filesystem::path& file) {
  dlerror();
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    throw AddInLoadError("The add-in " + file.string() + " has no entry '" + name +
                         "': " + lastDlError());
  }
  // POSIX guarantees that a function's address survives the trip through void*.
  return reinterpret_cast<AddInModule::Entry>(symbol);
}

// An entry the plug-in may leave out: null when it has none.
addin::FoundHolesEntry optionalFoundHoles(void* handle) {
  dlerror();
  void* symbol = dlsym(handle, addin::FOUND_HOLES_ENTRY);
  return reinterpret_cast<addin::FoundHolesEntry>(symbol);
}

}  // namespace

std::filesystem::path addInLibraryPath(const std::filesystem::path& folder) {
  std::filesystem::path normal = folder.lexically_normal();
  if (normal.filename().empty()) {
    normal = normal.parent_path();  // "folder/" names the folder too
  }
  return normal / ("lib" + normal.filename().string() + ".so");
}

AddInModule::~AddInModule() {
  close();
}

void AddInModule::open(const std::filesystem::path& folder) {
  close();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw AddInLoadError("The add-in folder " + folder.string() + " does not exist.");
  }
  const std::filesystem::path file = addInLibraryPath(folder);
  if (!std::filesystem::is_regular_file(file, error)) {
    throw AddInLoadError("The add-in folder " + folder.string() + " holds no plug-in " +
                         file.filename().string() + ".");
  }
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    throw AddInLoadError("The add-in " + file.string() + " cannot be loaded: " + lastDlError());
  }
  try {
    run_ = resolve(handle, "run", file);
    stop_ = resolve(handle, "stop", file);
    foundHoles_ = optionalFoundHoles(handle);
  } catch (...) {
    run_ = stop_ = nullptr;
    foundHoles_ = nullptr;
    dlclose(handle);
    throw;
  }
  handle_ = handle;
  file_ = file;
}

void AddInModule::close() {
  closeLibrary(release());
}

void* AddInModule::release() {
  void* handle = handle_;
  handle_ = nullptr;
  run_ = stop_ = nullptr;
  foundHoles_ = nullptr;
  file_.clear();
  return handle;
}

void closeLibrary(void* handle) {
  if (handle) {
    dlclose(handle);
  }
}

}  // namespace host::sim
