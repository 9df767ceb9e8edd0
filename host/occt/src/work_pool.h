#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace host::occt {

// Threads for work that splits into independent shapes: one per core, at most 8, since the
// machines this runs on are shared and each worker holds a shape's worth of memory.
inline unsigned defaultWorkerCount() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// work(i) for every i below `count`, on up to `workers` threads (the calling thread is one of
// them), each thread taking the next index not yet taken, so that indices start in order. When
// a call throws, the indices not yet started are skipped and the first exception is rethrown
// here once every thread has stopped.
template <class Work>
void runOnWorkers(std::size_t count, const Work& work, unsigned workers) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto drain = [&] {
    for (std::size_t i = next++; i < count && !failed; i = next++) {
      try {
        work(i);
      } catch (...) {
        const std::lock_guard lock(failureMutex);
        if (!failure) {
          failure = std::current_exception();
        }
        failed = true;
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(std::max(workers, 1u), count);
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < helpers; ++t) {
    threads.emplace_back(drain);
  }
  drain();
  for (std::thread& thread : threads) {
    thread.join();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// results[i] = work(items[i]) for every item, on up to `workers` threads, as runOnWorkers.
template <class Result, class Item, class Work>
std::vector<Result> mapOnWorkers(const std::vector<Item>& items, const Work& work,
                                 unsigned workers) {
  std::vector<Result> results(items.size());
  runOnWorkers(
      items.size(), [&](std::size_t i) { results[i] = work(items[i]); }, workers);
  return results;
}

}  // namespace host::occt
