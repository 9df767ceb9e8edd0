// The batch's process pool with real processes: steps one after the other, a time limit that
// ends a hanging part with all it started, a crash told apart, and Ctrl-C.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "batch_runner.h"

namespace vantor::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

ChildStep shell(const std::string& script, std::vector<int> go_on_after = {0}) {
  return {{"-c", script}, "/dev/null", "/dev/null", std::move(go_on_after)};
}

std::map<std::size_t, JobOutcome> run(const std::vector<BatchJob>& jobs,
                                      std::chrono::milliseconds limit, std::size_t parallel,
                                      bool* completed = nullptr) {
  std::map<std::size_t, JobOutcome> outcomes;
  const bool done = run_batch_jobs(
      jobs, {.program = "/bin/sh", .parallel = parallel, .time_limit = limit}, [](std::size_t) {},
      [&outcomes](std::size_t job, const JobOutcome& outcome) { outcomes[job] = outcome; });
  if (completed != nullptr) {
    *completed = done;
  }
  return outcomes;
}

TEST(BatchRunnerTest, EachPartEndsOnItsOwnWithoutStoppingTheOthers) {
  const std::vector<BatchJob> jobs{
      {{shell("exit 0"), shell("exit 3")}},
      // The first step's code does not let the second run.
      {{shell("exit 2"), shell("exit 0")}},
      // Hangs, with a grandchild that would outlive it.
      {{shell("sleep 60 & sleep 60; wait")}},
      {{shell("kill -SEGV $$")}},
  };
  const auto outcomes = run(jobs, 1500ms, 4);

  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_EQ(outcomes.at(0).end, JobEnd::FINISHED);
  EXPECT_THAT(outcomes.at(0).exit_codes, ElementsAre(0, 3));
  EXPECT_EQ(outcomes.at(1).end, JobEnd::FINISHED);
  EXPECT_THAT(outcomes.at(1).exit_codes, ElementsAre(2));
  EXPECT_EQ(outcomes.at(2).end, JobEnd::TIMED_OUT);
  EXPECT_THAT(outcomes.at(2).exit_codes, IsEmpty());
  EXPECT_EQ(outcomes.at(3).end, JobEnd::CRASHED);
  EXPECT_EQ(outcomes.at(3).signal_name, "SIGSEGV");
}

TEST(BatchRunnerTest, CtrlCEndsTheRunningPartsAndStartsNoMore) {
  const std::vector<BatchJob> jobs{
      {{shell("sleep 60")}}, {{shell("sleep 60")}}, {{shell("exit 0")}}};
  std::thread press([] {
    std::this_thread::sleep_for(300ms);
    kill(getpid(), SIGINT);
  });
  bool completed = true;
  const auto outcomes = run(jobs, 60s, 2, &completed);
  press.join();

  EXPECT_FALSE(completed);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes.at(0).end, JobEnd::CANCELLED);
  EXPECT_EQ(outcomes.at(1).end, JobEnd::CANCELLED);
  EXPECT_LT(outcomes.at(0).elapsed, 30s);
}

}  // namespace
}  // namespace vantor::cli
