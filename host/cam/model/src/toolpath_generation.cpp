#include "host/cam/toolpath_generation.h"

#include <exception>
#include <string>
#include <utility>

#include "host/api/core/host_call.h"

namespace host::cam {

namespace {

constexpr const char* kCancelledText = "Toolpath generation was cancelled.";

}  // namespace

// ---- The handle ----------------------------------------------------------------------------

GenerationJob::GenerationJob(std::vector<core::Ptr<ModelOperation>> operations,
                             std::vector<OperationSnapshot> snapshots)
    : operations_(operations.begin(), operations.end()),
      applied_(operations.size(), false),
      snapshots_(std::move(snapshots)),
      results_(snapshots_.size()) {}

bool GenerationJob::completed() const {
  const std::lock_guard lock(mutex_);
  return published_ == snapshots_.size();
}

bool GenerationJob::isGenerationCompleted() const {
  core::hostCall("GenerateToolpathFuture.isGenerationCompleted");
  if (!completed()) {
    return false;
  }
  // The person sees the operations' states as soon as the host says it is done.
  const_cast<GenerationJob*>(this)->applyResults();
  return true;
}

std::size_t GenerationJob::numberOfOperations() const {
  core::hostCall("GenerateToolpathFuture.numberOfOperations");
  return snapshots_.size();
}

std::size_t GenerationJob::numberOfCompleted() const {
  core::hostCall("GenerateToolpathFuture.numberOfCompleted");
  const std::lock_guard lock(mutex_);
  return published_;
}

void GenerationJob::publish(std::size_t index, ToolpathResult result) {
  const std::lock_guard lock(mutex_);
  results_[index] = std::move(result);
  ++published_;
}

bool GenerationJob::applyResults() {
  std::vector<std::pair<std::size_t, ToolpathResult>> ready;
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < results_.size(); ++i) {
      if (!applied_[i] && results_[i]) {
        ready.emplace_back(i, *results_[i]);
      }
    }
  }
  for (auto& [index, result] : ready) {
    applied_[index] = true;
    if (const auto operation = operations_[index].lock()) {
      operation->generationFinished(result);
    }
  }
  for (const bool done : applied_) {
    if (!done) {
      return false;
    }
  }
  return true;
}

// ---- The worker ----------------------------------------------------------------------------

ToolpathGenerator::ToolpathGenerator() : engine_(makeDefaultToolpathEngine()) {}

ToolpathGenerator::~ToolpathGenerator() {
  stop();
}

std::shared_ptr<GenerationJob> ToolpathGenerator::start(
    std::vector<core::Ptr<ModelOperation>> operations, std::vector<OperationSnapshot> snapshots) {
  for (const auto& operation : operations) {
    operation->generationStarted();
  }
  auto job = std::make_shared<GenerationJob>(std::move(operations), std::move(snapshots));
  if (job->snapshotCount() == 0) {
    return job;
  }
  unapplied_.push_back(job);
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) {
      return job;  // the host is ending: the job never completes
    }
    queue_.push_back(job);
    if (!worker_.joinable()) {
      worker_ = std::thread([this] { run(); });
    }
  }
  wake_.notify_all();
  return job;
}

void ToolpathGenerator::applyResults() {
  std::erase_if(unapplied_, [](const auto& job) { return job->applyResults(); });
}

void ToolpathGenerator::hold(bool held) {
  {
    const std::lock_guard lock(mutex_);
    held_ = held;
  }
  wake_.notify_all();
}

void ToolpathGenerator::setEngine(std::shared_ptr<ToolpathEngine> engine) {
  const std::lock_guard lock(mutex_);
  engine_ = engine ? std::move(engine) : makeDefaultToolpathEngine();
}

void ToolpathGenerator::cancel() {
  const std::lock_guard lock(mutex_);
  for (const auto& job : queue_) {
    job->cancel();
  }
}

void ToolpathGenerator::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) {
    worker_.join();
  }
}

void ToolpathGenerator::run() {
  std::size_t next = 0;  // the index of the front job's next operation
  for (;;) {
    std::shared_ptr<GenerationJob> job;
    std::shared_ptr<ToolpathEngine> engine;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || (!held_ && !queue_.empty()); });
      if (stopping_) {
        return;
      }
      job = queue_.front();
      engine = engine_;
    }
    ToolpathResult result;
    if (job->cancelled()) {
      result = ToolpathResult::failure(kCancelledText);
    } else {
      try {
        result = engine->generateStoppable(job->snapshot(next), job->stopToken());
      } catch (const std::exception& failure) {
        result = ToolpathResult::failure(std::string("The toolpath could not be computed: ") +
                                         failure.what());
      }
      // Whatever the engine made of a stop, the operation was not finished.
      if (job->cancelled()) {
        result = ToolpathResult::failure(kCancelledText);
      }
    }
    job->publish(next, std::move(result));
    if (++next == job->snapshotCount()) {
      next = 0;
      const std::lock_guard lock(mutex_);
      queue_.pop_front();
    }
  }
}

}  // namespace host::cam
