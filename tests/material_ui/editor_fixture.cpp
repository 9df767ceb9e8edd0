/*
 * The fixture gives each test a simulated host with the add-in loaded, and a user file in one
 * temporary APPDATA folder shared by the whole process. SetUp points APPDATA at that folder and
 * empties the OstrelTools folder below it, so a test's own writeUserFile must come after SetUp.
 * openEditor starts the host on first use and presses the Manage Materials button. The readers
 * (form, listedMaterials, selectedMaterial, messageTitles) take snapshots of the open dialog
 * through the driver, so they need a started host. TearDown checks for uncaught errors before the
 * host is destroyed.
 */
#include "editor_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantor::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the trailing six X's of the buffer in place and creates the folder, so
  // pattern afterwards holds the real path; on failure it returns null and nothing is created.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern);
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Errors go into the error_code so the destructor cannot throw, even if the folder is already
  // gone.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

const fs::path& MaterialEditorTest::appdata() {
  // Lives until the process ends; its destructor then removes it.
  static const TempFolder folder("matui-appdata");
  return folder.path();
}

void MaterialEditorTest::SetUp() {
  // The overwrite flag 1 sets APPDATA every time, even if the variable already holds another
  // value.
  setenv("APPDATA", appdata().c_str(), 1);
  // Whatever an earlier test left (a user file, a file standing in for the folder) goes.
  fs::remove_all(userFolder());
  // Recreated empty, so a test that writes no user file starts with a folder but no file.
  fs::create_directories(userFolder());
}

void MaterialEditorTest::TearDown() {
  // A test that never started a host has nothing to check.
  if (host_) {
    EXPECT_EQ(host_->driver().uncaughtErrors(), std::vector<std::string>{});
  }
  host_.reset();
}

void MaterialEditorTest::startHost(const fs::path& addinFolder) {
  host_ = std::make_unique<host::sim::SimHost>();
  host_->loadAddIn(addinFolder);
}

void MaterialEditorTest::openEditor() {
  // Started only once per test, so reopenEditor keeps using the same host and its loaded add-in.
  if (!host_) {
    startHost(VANTOR_ADDIN_DIR);
  }
  driver().pressButton(kManageMaterials);
  // These ASSERTs end only this helper on failure; the calling test carries on.
  ASSERT_TRUE(driver().hasOpenDialog());
  ASSERT_EQ(driver().dialog().commandId, kManageMaterials);
}

void MaterialEditorTest::reopenEditor() {
  if (driver().hasOpenDialog()) {
    driver().pressCancel();
  }
  openEditor();
}

FormView MaterialEditorTest::form() const {
  const host::sim::DialogSnapshot dialog = host_->driver().dialog();
  // Positional initialisation: the order must match FormView's field order (source, name,
  // nameReadOnly, drillVc, tiers, tapVc, millVc, millFz, deleteEnabled).
  return {dialog.input("matSource").value,       dialog.input("matName").value,
          dialog.input("matName").isReadOnly,    dialog.input("matDrillVc").number,
          dialog.input("matDrillFnTiers").value, dialog.input("matTapVc").number,
          dialog.input("matMillVc").number,      dialog.input("matMillFz").number,
          dialog.input("deleteBtn").isEnabled};
}

std::vector<std::string> MaterialEditorTest::listedMaterials() const {
  std::vector<std::string> names = host_->driver().dialog().input("materialList").items;
  // An empty list is recorded as a failure and returned empty; otherwise the first item must be
  // the placeholder, which is dropped.
  EXPECT_FALSE(names.empty());
  if (!names.empty()) {
    EXPECT_EQ(names.front(), kPlaceholder);
    names.erase(names.begin());
  }
  return names;
}

std::string MaterialEditorTest::selectedMaterial() const {
  // Empty string when nothing is selected.
  return host_->driver().dialog().input("materialList").selectedItem.value_or("");
}

void MaterialEditorTest::writeUserFile(const std::string& content) const {
  fs::create_directories(userFile().parent_path());
  // Binary mode writes the text byte for byte and replaces any earlier content.
  std::ofstream(userFile(), std::ios::binary) << content;
}

std::string MaterialEditorTest::readUserFile() const {
  std::ifstream in(userFile(), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> MaterialEditorTest::messageTitles() const {
  std::vector<std::string> titles;
  // Same order as messageTexts, so titles and texts can be compared index by index.
  for (const auto& box : host_->driver().messageBoxes()) {
    titles.push_back(box.title);
  }
  return titles;
}

}  // namespace vantor::testing
