#pragma once

// A running simulated host whose APPDATA is a fresh temporary folder, with the library calls an
// add-in makes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "host/sim/sim_host.h"
#include "tool_library_writer.h"

namespace host::cam::testing {

class LibraryFixture : public ::testing::Test {
 protected:
  LibraryFixture() {
    std::random_device random;
    scratch_ = std::filesystem::temp_directory_path() /
               ("host_cam_tools_test_" + std::to_string(random()) + std::to_string(random()));
    appdata_ = scratch_ / "appdata";
    std::filesystem::create_directories(appdata_);
    if (const char* old = std::getenv("APPDATA")) {
      previousAppdata_ = old;
    }
    setenv("APPDATA", appdata_.c_str(), 1);
  }
  ~LibraryFixture() override {
    if (previousAppdata_) {
      setenv("APPDATA", previousAppdata_->c_str(), 1);
    } else {
      unsetenv("APPDATA");
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  const std::filesystem::path& appdata() const { return appdata_; }
  const std::filesystem::path& scratch() const { return scratch_; }
  std::filesystem::path root() const { return vantor::testing::localLibraryFolder(appdata_); }

  void write(const std::string& relativePath,
             const std::vector<vantor::testing::ToolEntry>& tools) {
    vantor::testing::writeToolLibrary(appdata_, relativePath, tools);
  }

  // What the add-in does to open a library: the library behind the URL, or null.
  static Ptr<ToolLibrary> open(const std::string& url) {
    return CAMManager::get()->libraryManager()->toolLibraries()->toolLibraryAtURL(
        core::URL::create(url));
  }
  static Ptr<ToolLibrary> openLocal(const std::string& relativePath) {
    return open("toollibraryroot://Local/" + relativePath);
  }

 private:
  std::filesystem::path scratch_;
  std::filesystem::path appdata_;
  std::optional<std::string> previousAppdata_;

 protected:
  sim::SimHost host;
};

}  // namespace host::cam::testing
