#pragma once

// The "Manage Materials" dialog as a person meets it: the simulated host started with a fresh
// APPDATA folder, the assembled add-in folder loaded, the toolbar button pressed through the
// driver. The user file is a real file below that folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"

namespace vantor::testing {

inline constexpr const char* kManageMaterials = "OstrelTools_Material_v1";
inline constexpr const char* kPlaceholder = "--- Select Material to Edit ---";

// The form's fields as the dialog shows them.
struct FormView {
  std::string source;
  std::string name;
  bool nameReadOnly = false;
  double drillVc = 0.0;
  std::string tiers;
  double tapVc = 0.0;
  double millVc = 0.0;
  double millFz = 0.0;
  bool deleteEnabled = false;
};

// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The material database fixes the user file's place once per process (the library stays
// loaded after the host unloads the add-in), so all tests of a process share one APPDATA folder
// and each test starts with an empty "OstrelTools" folder in it.
class MaterialEditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  host::sim::Driver& driver() { return host_->driver(); }
  host::sim::SimHost& host() { return *host_; }

  // Starts the host and loads the add-in from `addinFolder` (the built one by default).
  void startHost(const std::filesystem::path& addinFolder);

  // Presses "Manage Materials" and expects its dialog to open.
  void openEditor();
  // Closes an open dialog with Cancel, then opens the editor again.
  void reopenEditor();

  FormView form() const;
  // The material list without its placeholder, in the order the dialog shows it.
  std::vector<std::string> listedMaterials() const;
  std::string selectedMaterial() const;

  static const std::filesystem::path& appdata();
  std::filesystem::path userFolder() const { return appdata() / "OstrelTools"; }
  std::filesystem::path userFile() const { return userFolder() / "User_Materials.json"; }
  void writeUserFile(const std::string& content) const;
  std::string readUserFile() const;

  // The texts and titles of the message boxes shown since the last `clearRecords`.
  std::vector<std::string> messageTexts() const { return host_->driver().messageTexts(); }
  std::vector<std::string> messageTitles() const;

 private:
  std::unique_ptr<host::sim::SimHost> host_;
};

}  // namespace vantor::testing
