#include "host/cam/cam_runtime.h"

#include <utility>

#include "host/cam/toolpath_generation.h"

namespace host::cam {

namespace {

// One host runs per process; its runtime is reached from the user-interface thread only.
std::shared_ptr<CamRuntime>& installed() {
  static std::shared_ptr<CamRuntime> runtime;
  return runtime;
}

}  // namespace

CamRuntime::CamRuntime(HostSide hostSide)
    : hostSide_(std::move(hostSide)), generator_(std::make_unique<ToolpathGenerator>()) {}

CamRuntime::~CamRuntime() {
  shutdown();
}

std::shared_ptr<CamRuntime> CamRuntime::current() {
  return installed();
}

void CamRuntime::install(std::shared_ptr<CamRuntime> runtime) {
  installed() = std::move(runtime);
}

void CamRuntime::post(std::function<void()> event) {
  events_.push_back(std::move(event));
}

void CamRuntime::processEvents() {
  generator_->applyResults();
  // Events posted while these run wait for the next round, as the host's queue does.
  auto events = std::exchange(events_, {});
  for (const auto& event : events) {
    event();
  }
}

void CamRuntime::asHost(const std::function<void()>& work) const {
  if (hostSide_) {
    hostSide_(work);
  } else {
    work();
  }
}

void CamRuntime::shutdown() {
  generator_->stop();
}

void postHostEvent(std::function<void()> event) {
  if (const auto runtime = CamRuntime::current()) {
    runtime->post(std::move(event));
  }
}

}  // namespace host::cam
