#pragma once

// The add-in as the host meets it: the simulated host started with a fresh APPDATA folder, and
// the assembled add-in folder of this build (plug-in, material library, resources) loaded as
// the host loads add-ins. Tests act through the driver, as a person would.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"

namespace vantor::testing {

inline const std::string kCamWorkspace = "CAMEnvironment";
inline const std::string kMillingTab = "CAMMillingTab";
inline const std::string kPanelId = "OstrelToolsPanel_v1";
inline const std::string kHoleMaker = "OstrelTools_Drill_v1";
inline const std::string kHoleSearcher = "OstrelTools_Search_v1";
inline const std::string kManageMaterials = "OstrelTools_Material_v1";

// The add-in folder this build assembled.
std::filesystem::path built_addin_folder();

// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class AddinHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the host (once per test) without loading anything.
  host::sim::SimHost& startHost(host::sim::SimHostOptions options = {});
  // Starts the host if needed and loads the add-in folder (the built one by default).
  void loadAddin(const std::filesystem::path& folder = built_addin_folder());

  host::sim::SimHost& host() { return *host_; }
  host::sim::Driver& driver() { return host_->driver(); }
  host::core::Ptr<host::core::CommandDefinitions> definitions() {
    return host_->userInterface()->commandDefinitions();
  }
  host::core::Ptr<host::core::Workspace> camWorkspace() {
    return host_->userInterface()->workspaces()->itemById(kCamWorkspace);
  }

  // A copy of the built add-in folder in a temporary place, without the material library.
  std::filesystem::path addinFolderWithoutMaterials();

  // Every message box as "title|text", in order.
  std::vector<std::string> messages();

  // APPDATA of the host. One folder per test program: the material library fixes its user-file
  // location the first time it is loaded in a process and keeps it for the process's life.
  static const std::filesystem::path& appdata();

 private:
  std::optional<std::string> previousAppdata_;
  std::optional<TempFolder> addinCopy_;
  std::optional<host::sim::SimHost> host_;
};

}  // namespace vantor::testing
