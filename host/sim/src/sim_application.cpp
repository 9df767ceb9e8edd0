#include "sim_application.h"
#include "host/api/core/host_call.h"

#include <utility>

#include "host/cam/library_objects.h"
#include "host_state.h"
#include "sim_user_interface.h"

namespace host::sim {

std::shared_ptr<HostState> lockState(const std::weak_ptr<HostState>& state, const char* where) {
  auto locked = state.lock();
  if (!locked) {
    throw core::HostError("The host is no longer running.", where);
  }
  return locked;
}

SimApplication::SimApplication(std::weak_ptr<HostState> state) : state_(std::move(state)) {}
SimApplication::~SimApplication() = default;

core::Ptr<core::UserInterface> SimApplication::userInterface() {
  core::hostCall("Application.userInterface");
  const auto state = lockState(state_, "Application.userInterface");
  return state->userInterfaceRemoved ? nullptr : state->userInterface;
}

core::Ptr<core::Document> SimApplication::activeDocument() {
  core::hostCall("Application.activeDocument");
  const auto state = lockState(state_, "Application.activeDocument");
  return state->documents.empty() ? nullptr : state->documents.back();
}

void SimApplication::log(const std::string& message) {
  core::hostCall("Application.log");
  lockState(state_, "Application.log")->recorder.consoleLine(message);
}

SimCamManager::SimCamManager() : libraryManager_(cam::tools::makeLocalLibraryManager()) {}
SimCamManager::~SimCamManager() = default;

core::Ptr<cam::CAMLibraryManager> SimCamManager::libraryManager() const {
  core::hostCall("CAMManager.libraryManager");
  return libraryManager_;
}

}  // namespace host::sim
