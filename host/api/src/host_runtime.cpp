// The small runtime behind the API's statics: the running host's registry, the host-call
// guard and the host error type.
#include <mutex>
#include <utility>

#include "host/api/cam/cam.h"
#include "host/api/core/application.h"
#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "host/api/core/host_registry.h"

namespace host::core {

namespace {

HostRegistry& registry() {
  static HostRegistry instance;
  return instance;
}

HostCallGuard& guard() {
  static HostCallGuard instance;
  return instance;
}

}  // namespace

HostError::HostError(const std::string& description, std::string where)
    : std::runtime_error(description), description_(description), where_(std::move(where)) {}
HostError::~HostError() = default;

void hostCall(std::string_view call) {
  if (guard()) {
    guard()(call);
  }
}

void setHostCallGuard(HostCallGuard newGuard) {
  guard() = std::move(newGuard);
}

void registerHost(HostRegistry newRegistry) {
  registry() = std::move(newRegistry);
}

void clearHost() {
  registry() = HostRegistry{};
  guard() = nullptr;
}

Ptr<Application> Application::get() {
  return registry().application;
}

void doEvents() {
  hostCall("adsk.doEvents");
  if (registry().doEvents) {
    registry().doEvents();
  }
}

}  // namespace host::core

namespace host::cam {

Ptr<CAMManager> CAMManager::get() {
  core::hostCall("CAMManager.get");
  return core::registry().camManager;
}

}  // namespace host::cam
