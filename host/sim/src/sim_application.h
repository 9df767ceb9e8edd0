#pragma once

#include <memory>
#include <string>

#include "host/api/adsk.h"

namespace host::sim {

struct HostState;

// The host application as the add-in reaches it through `Application::get()`.
class SimApplication : public core::Application {
 public:
  explicit SimApplication(std::weak_ptr<HostState> state);
  ~SimApplication() override;

  core::Ptr<core::UserInterface> userInterface() override;
  core::Ptr<core::Document> activeDocument() override;
  void log(const std::string& message) override;

 private:
  std::weak_ptr<HostState> state_;
};

// The CAM manager behind `CAMManager::get()`.
class SimCamManager : public cam::CAMManager {
 public:
  SimCamManager();
  ~SimCamManager() override;
  // The local tool libraries below $APPDATA/Autodesk/CAM360/libraries/Local.
  core::Ptr<cam::CAMLibraryManager> libraryManager() const override;

 private:
  core::Ptr<cam::CAMLibraryManager> libraryManager_;
};

}  // namespace host::sim
