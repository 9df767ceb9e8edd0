#pragma once

// Toolpath generation: the handle the add-in polls and the worker that computes the toolpaths.
//
// Threads: the host's state (host-call guard, counters, records) belongs to its user-interface
// thread. `start` therefore copies everything an operation's toolpath needs into plain
// snapshots on that thread; the worker reads only those snapshots and publishes each result
// under the job's mutex; the results reach the operations on the user-interface thread again
// (doEvents, the handle's `isGenerationCompleted`, the driver's operation tree).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "host/api/cam/cam.h"
#include "host/api/fusion/brep.h"
#include "host/cam/operations_model.h"
#include "host/cam/toolpath_engine.h"

namespace host::cam {

// One call of generateToolpath: its operations, their snapshots and results.
class GenerationJob : public GenerateToolpathFuture {
 public:
  GenerationJob(std::vector<core::Ptr<ModelOperation>> operations,
                std::vector<OperationSnapshot> snapshots);

  bool isGenerationCompleted() const override;
  std::size_t numberOfOperations() const override;
  std::size_t numberOfCompleted() const override;

  // Ends the generation early, from any thread: the operation being computed stops within a
  // second (with an engine that honours the stop) and it and every operation not yet computed
  // get the failure "Toolpath generation was cancelled."; the handle then reports completion.
  void cancel() { stop_.request_stop(); }
  bool cancelled() const { return stop_.stop_requested(); }

  // Worker side.
  std::stop_token stopToken() const { return stop_.get_token(); }
  std::size_t snapshotCount() const { return snapshots_.size(); }
  const OperationSnapshot& snapshot(std::size_t index) const { return snapshots_[index]; }
  void publish(std::size_t index, ToolpathResult result);
  // User-interface side: stores the results published so far on their operations, once each.
  // Returns whether every result has been stored.
  bool applyResults();

 private:
  bool completed() const;

  // Read by the user-interface thread only.
  std::vector<std::weak_ptr<ModelOperation>> operations_;
  std::vector<bool> applied_;
  // Written before the worker sees the job, then only read.
  const std::vector<OperationSnapshot> snapshots_;
  mutable std::mutex mutex_;
  std::vector<std::optional<ToolpathResult>> results_;  // guarded by mutex_
  std::size_t published_ = 0;                           // guarded by mutex_
  std::stop_source stop_;
};

// The host's one generation worker: takes jobs in order and each job's operations in order.
class ToolpathGenerator {
 public:
  ToolpathGenerator();
  ~ToolpathGenerator();
  ToolpathGenerator(const ToolpathGenerator&) = delete;
  ToolpathGenerator& operator=(const ToolpathGenerator&) = delete;

  // Starts a job for the operations (snapshots taken by the caller) and returns at once.
  std::shared_ptr<GenerationJob> start(std::vector<core::Ptr<ModelOperation>> operations,
                                       std::vector<OperationSnapshot> snapshots);
  // Stores every published result on its operation (user-interface thread).
  void applyResults();
  // While held, the worker takes no further operation (a driver-side switch that keeps a
  // generation running for as long as a test needs).
  void hold(bool held);
  void setEngine(std::shared_ptr<ToolpathEngine> engine);
  // Cancels every job started so far that has not finished (GenerationJob::cancel); the worker
  // stays ready for later jobs. Safe from any thread.
  void cancel();
  // Ends the worker after the operation it is computing; unfinished jobs stay incomplete.
  void stop();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<GenerationJob>> queue_;  // guarded by mutex_
  std::shared_ptr<ToolpathEngine> engine_;            // guarded by mutex_
  bool held_ = false;                                 // guarded by mutex_
  bool stopping_ = false;                             // guarded by mutex_
  std::thread worker_;
  // Jobs whose results have not all reached their operations (user-interface thread only).
  std::vector<std::shared_ptr<GenerationJob>> unapplied_;
};

// The operations a generateToolpath collection names: operations themselves, the operations
// inside folders and setups (nested folders included), each once, in the order met. Throws
// core::HostError for anything else. Reads setups through the API: call it as the host.
std::vector<core::Ptr<ModelOperation>> operationsToGenerate(
    const core::ObjectCollection& collection);

// The snapshot of an operation, read through the API (tool parameters, faces): call it as the
// host on the user-interface thread.
OperationSnapshot snapshotOf(const ModelOperation& operation);

// A face as toolpath generation reads it, in the WCS that `modelToWcs` maps model coordinates
// into (mm); only a cylinder carries axis data. `parameter` names the geometry parameter that
// holds it, if any. Reads the face through the API: call it as the host.
FaceData faceDataOf(const std::string& parameter, const fusion::BRepFace& face,
                    const core::Matrix3D& modelToWcs);

// A tool's data as the host reads it through its parameters.
ToolData readToolData(const core::Ptr<Tool>& tool);

}  // namespace host::cam
