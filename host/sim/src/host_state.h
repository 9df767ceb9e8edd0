#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin_module.h"
#include "host/api/adsk.h"
#include "host/cam/cam_runtime.h"
#include "host/sim/documents.h"
#include "host/sim/driver.h"
#include "host/sim/sim_host.h"
#include "recorder.h"

namespace host::sim {

class SimApplication;
class SimUserInterface;

// Everything the running simulated host knows. The host objects handed to the add-in keep a
// weak reference to it, so that a handle kept past the host's end fails cleanly.
struct HostState {
  SimHostOptions options;
  Recorder recorder;

  // Answers the driver queued for question boxes, oldest first.
  std::deque<core::DialogResults> answers;
  // Asked when a question box finds the queue empty.
  Driver::QuestionAnswerer questionAnswerer;
  // Set by `cancelProgressAfter`; taken by the next progress dialog that is shown.
  std::optional<int> cancelNextProgressAfter;

  // Host calls that fail on purpose, and how often each call was made.
  std::map<std::string, HostCallFailure, std::less<>> failingCalls;
  std::map<std::string, std::size_t, std::less<>> callCounts;
  // While positive, host calls are the host's own (driver actions, snapshots): they are
  // neither counted nor failed.
  int ownCallDepth = 0;

  std::vector<std::string> uncaughtErrors;
  std::vector<std::string> notes;
  std::size_t doEventsCount = 0;

  // The CAM side's event queue and toolpath worker.
  std::shared_ptr<cam::CamRuntime> cam;

  core::Ptr<SimApplication> application;
  core::Ptr<SimUserInterface> userInterface;
  // Set by `removeUserInterface`: the add-in is told there is no user interface.
  bool userInterfaceRemoved = false;
  // Open documents in opening order; the last one is in front.
  std::vector<core::Ptr<SimDocument>> documents;
  // The command whose dialog is open, or null.
  core::Ptr<core::Command> openCommand;

  AddInModule addIn;
  // Ids of the command definitions that existed before the add-in ran.
  std::vector<std::string> definitionsBeforeRun;
  // Libraries of stopped add-ins that left objects behind which may call into their code
  // (handlers hanging on command definitions); unloaded when the host ends.
  std::vector<void*> keptLibraries;
};

// Host calls made while one of these lives are the host's own, not the add-in's.
class OwnHostCalls {
 public:
  explicit OwnHostCalls(HostState& state) : state_(state) { ++state_.ownCallDepth; }
  ~OwnHostCalls() { --state_.ownCallDepth; }
  OwnHostCalls(const OwnHostCalls&) = delete;
  OwnHostCalls& operator=(const OwnHostCalls&) = delete;

 private:
  HostState& state_;
};

// The state behind a host object's weak reference; a HostError when the host has ended.
std::shared_ptr<HostState> lockState(const std::weak_ptr<HostState>& state, const char* where);

}  // namespace host::sim
