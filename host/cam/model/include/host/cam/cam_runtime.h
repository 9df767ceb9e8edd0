#pragma once

// The running host's CAM services: the queue of events the host handles when the add-in
// pumps events (doEvents), and toolpath generation on a worker thread. One host runs per
// process, so one runtime is current at a time; the host installs it when it starts and
// removes it (ending the worker) when it stops.

#include <functional>
#include <memory>
#include <vector>

namespace host::cam {

class ToolpathGenerator;
class ToolpathEngine;

class CamRuntime {
 public:
  // Runs `work` as the host's own calls (neither counted nor failed by the host-call guard).
  using HostSide = std::function<void(const std::function<void()>& work)>;

  explicit CamRuntime(HostSide hostSide = {});
  ~CamRuntime();
  CamRuntime(const CamRuntime&) = delete;
  CamRuntime& operator=(const CamRuntime&) = delete;

  // The installed runtime, or null when no host runs.
  static std::shared_ptr<CamRuntime> current();
  static void install(std::shared_ptr<CamRuntime> runtime);

  // Queues an event for the next `processEvents` (user-interface thread only).
  void post(std::function<void()> event);
  // What doEvents does on the CAM side: stores finished toolpath results on their operations,
  // then handles the queued events (dependent parameters coming in), in posting order.
  void processEvents();
  void asHost(const std::function<void()>& work) const;

  ToolpathGenerator& generator() { return *generator_; }
  // Ends the worker thread (after the operation it is computing) and joins it.
  void shutdown();

  // How many of the next `Operations::add` calls give nothing (a driver-side fault).
  int refusedAdds = 0;

 private:
  HostSide hostSide_;
  std::vector<std::function<void()>> events_;
  std::unique_ptr<ToolpathGenerator> generator_;
};

// Queues an event on the current runtime; without one, the event is dropped.
void postHostEvent(std::function<void()> event);

}  // namespace host::cam
