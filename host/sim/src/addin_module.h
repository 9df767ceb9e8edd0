#pragma once

#include <filesystem>
#include <string>

#include "host/api/found_holes_entry.h"

namespace host::sim {

// One add-in plug-in opened with dlopen: `<folder>/lib<folder name>.so` with the C entry points
// `bool run(const char* context)` and `bool stop(const char* context)`, and optionally
// `found_holes` (host/api/found_holes_entry.h).
class AddInModule {
 public:
  using Entry = bool (*)(const char*);

  AddInModule() = default;
  ~AddInModule();
  AddInModule(const AddInModule&) = delete;
  AddInModule& operator=(const AddInModule&) = delete;

  // Opens the plug-in of the folder and resolves its entries; AddInLoadError on any failure,
  // with nothing left open.
  void open(const std::filesystem::path& folder);
  // Unloads the plug-in (no entry is called).
  void close();
  // Forgets the plug-in without unloading it and hands over its library handle, for a later
  // `closeLibrary`.
  void* release();
  bool isOpen() const { return handle_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }
  Entry run() const { return run_; }
  Entry stop() const { return stop_; }
  // Null when the plug-in does not offer it.
  addin::FoundHolesEntry foundHoles() const { return foundHoles_; }

 private:
  void* handle_ = nullptr;
  Entry run_ = nullptr;
  Entry stop_ = nullptr;
  addin::FoundHolesEntry foundHoles_ = nullptr;
  std::filesystem::path file_;
};

void closeLibrary(void* handle);

// The plug-in file the host looks for in an add-in folder.
std::filesystem::path addInLibraryPath(const std::filesystem::path& folder);

}  // namespace host::sim
