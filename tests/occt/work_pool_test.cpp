// The pool that heals an import's distinct solids: results keep the items' order whatever
// thread made them, and a failure in any thread comes back to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include <Standard_Failure.hxx>

#include "work_pool.h"

namespace occt_test {
namespace {

using host::occt::mapOnWorkers;
using host::occt::runOnWorkers;

TEST(WorkPool, EveryIndexRunsExactlyOnce) {
  constexpr std::size_t COUNT = 1000;
  for (const unsigned workers : {1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    const auto runs = std::make_unique<std::atomic<int>[]>(COUNT);
    runOnWorkers(
        COUNT, [&runs](std::size_t i) { runs[i].fetch_add(1, std::memory_order_relaxed); },
        workers);
    for (std::size_t i = 0; i < COUNT; ++i) {
      ASSERT_EQ(runs[i].load(), 1) << "index " << i;
    }
  }
  runOnWorkers(
      0, [](std::size_t) { ADD_FAILURE() << "work without indices"; }, 4);
}

TEST(WorkPool, ResultsFollowTheItemsOnEveryPoolSize) {
  std::vector<int> items(100);
  for (int i = 0; i < 100; ++i) {
    items[i] = i;
  }
  for (const unsigned workers : {0u, 1u, 4u, 200u}) {
    SCOPED_TRACE(workers);
    const std::vector<int> squares = mapOnWorkers<int>(
        items, [](int item) { return item * item; }, workers);
    ASSERT_EQ(squares.size(), items.size());
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(squares[i], i * i);
    }
  }
  EXPECT_TRUE(mapOnWorkers<int>(
                  std::vector<int>{}, [](int item) { return item; }, 4)
                  .empty());
}

TEST(WorkPool, AFailureInAnyThreadIsRethrownToTheCaller) {
  std::vector<int> items(64);
  for (int i = 0; i < 64; ++i) {
    items[i] = i;
  }
  // The first item goes to the calling thread, the others mostly to the workers.
  for (const int failing : {0, 37, 63}) {
    SCOPED_TRACE(failing);
    try {
      mapOnWorkers<int>(
          items,
          [failing](int item) {
            if (item == failing) {
              throw Standard_Failure("healing failed");  // what the kernel throws
            }
            return item;
          },
          4);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const Standard_Failure& failure) {
      EXPECT_STREQ(failure.GetMessageString(), "healing failed");
    }
  }
}

}  // namespace
}  // namespace occt_test
