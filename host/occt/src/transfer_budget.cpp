#include "transfer_budget.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>

#include "isolated_translation.h"

namespace host::occt {

struct ChildPhaseBudget::Watch {
  std::mutex mutex;
  std::condition_variable ended;
  bool running = true;
};

std::chrono::seconds transferBudget(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  constexpr std::uintmax_t BYTES_PER_SECOND = 1'000'000 / 10;  // 10 s per megabyte
  // Far beyond any time limit, and within range of the count.
  constexpr std::uintmax_t MOST = 1'000'000'000;
  return std::chrono::seconds(10) +
         std::chrono::seconds(error ? 0 : std::min(bytes / BYTES_PER_SECOND, MOST));
}

ChildPhaseBudget::ChildPhaseBudget(std::chrono::milliseconds budget, std::string message) {
  if (!inTranslationChild()) {
    return;
  }
  watch_ = std::make_shared<Watch>();
  try {
    watchdog_ = std::thread([watch = watch_, budget, message = std::move(message)] {
      std::unique_lock lock(watch->mutex);
      if (!watch->ended.wait_for(lock, budget, [&] { return !watch->running; })) {
        // The lock stays held: the phase cannot end, and its thread cannot answer, meanwhile.
        failAndExit(message);
      }
    });
  } catch (const std::system_error&) {
    watch_.reset();  // no thread to spare: the outer time limit still guards the child
  }
}

ChildPhaseBudget::~ChildPhaseBudget() {
  if (!watch_) {
    return;
  }
  {
    const std::lock_guard lock(watch_->mutex);
    watch_->running = false;
  }
  watch_->ended.notify_all();
  watchdog_.join();
}

}  // namespace host::occt
