#include "repair_budget.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <TopExp_Explorer.hxx>

#include "import_notes.h"

namespace host::occt {

namespace {

// What the repair's thread hands back; shared, so that a thread left running never writes into
// memory the caller has given up.
struct RepairOutcome {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  TopoDS_Shape shape;
  std::exception_ptr failure;
  std::vector<std::string> notes;
};

}  // namespace

std::chrono::milliseconds repairBudget(std::size_t faces) {
  using std::chrono::milliseconds;
  return milliseconds(2000) + milliseconds(2) * static_cast<long>(faces);
}

std::size_t faceCountOf(const TopoDS_Shape& shape) {
  std::size_t faces = 0;
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
    ++faces;
  }
  return faces;
}

std::optional<TopoDS_Shape> repairWithin(std::chrono::milliseconds budget,
                                         std::function<TopoDS_Shape()> repair) {
  const auto outcome = std::make_shared<RepairOutcome>();
  const auto work = [outcome, repair] {
    TopoDS_Shape shape;
    std::exception_ptr failure;
    ThreadNotes notes;
    try {
      shape = repair();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(outcome->mutex);
    outcome->shape = std::move(shape);
    outcome->failure = failure;
    outcome->notes = notes.take();
    outcome->done = true;
    outcome->finished.notify_all();
  };
  try {
    std::thread(work).detach();
  } catch (const std::system_error&) {
    return repair();  // no thread to spare: the repair runs here, without a budget
  }

  std::unique_lock lock(outcome->mutex);
  if (!outcome->finished.wait_for(lock, budget, [&] { return outcome->done; })) {
    return std::nullopt;
  }
  for (std::string& line : outcome->notes) {
    noteSkipped(std::move(line));
  }
  if (outcome->failure) {
    std::rethrow_exception(outcome->failure);
  }
  return outcome->shape;
}

}  // namespace host::occt
