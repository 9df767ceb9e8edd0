#include "addin_host_fixture.h"

#include <cstdlib>
#include <random>

namespace vantor::testing {

std::filesystem::path built_addin_folder() {
  return VANTOR_TEST_ADDIN_DIR;
}

TempFolder::TempFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("vantor_shell_test_" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

const std::filesystem::path& AddinHostTest::appdata() {
  static const TempFolder folder;
  return folder.path();
}

void AddinHostTest::SetUp() {
  if (const char* value = std::getenv("APPDATA")) {
    previousAppdata_ = value;
  }
  setenv("APPDATA", appdata().c_str(), 1);
}

void AddinHostTest::TearDown() {
  host_.reset();
  if (previousAppdata_) {
    setenv("APPDATA", previousAppdata_->c_str(), 1);
  } else {
    unsetenv("APPDATA");
  }
}

host::sim::SimHost& AddinHostTest::startHost(host::sim::SimHostOptions options) {
  host_.emplace(options);
  return *host_;
}

void AddinHostTest::loadAddin(const std::filesystem::path& folder) {
  if (!host_) {
    startHost();
  }
  host_->loadAddIn(folder);
}

std::filesystem::path AddinHostTest::addinFolderWithoutMaterials() {
  addinCopy_.emplace();
  // The host loads lib<folder name>.so, so the copy keeps the folder's name.
  const std::filesystem::path copy = addinCopy_->path() / built_addin_folder().filename();
  std::filesystem::copy(built_addin_folder(), copy, std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy / "libmaterials.so");
  return copy;
}

std::vector<std::string> AddinHostTest::messages() {
  std::vector<std::string> shown;
  for (const auto& box : driver().messageBoxes()) {
    shown.push_back(box.title + "|" + box.text);
  }
  return shown;
}

}  // namespace vantor::testing
