// The import's child process: whatever happens in it, this process carries on, and the next
// import works. The failures the child guards against (crashes, endless work) are provoked
// directly, since no small file provokes them for sure.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "geometry_queries.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "isolated_translation.h"
#include "model_transfer.h"
#include "transfer_budget.h"

namespace occt_test {
namespace {

using host::occt::runTranslationInChild;
using host::occt::TranslationFailed;
using host::occt::TranslationJob;
using host::occt::TranslationThrew;
using namespace std::chrono_literals;

std::string failureOf(const std::function<std::string()>& translate,
                      std::chrono::milliseconds limit = 20s) {
  try {
    runTranslationInChild(limit, TranslationJob{translate, {}, {}});
  } catch (const TranslationFailed& failure) {
    return std::string("failed: ") + failure.what();
  } catch (const TranslationThrew& error) {
    return std::string("threw: ") + error.what();
  }
  return "no failure";
}

class IsolatedImport : public ::testing::Test {
 protected:
  void SetUp() override {
    host::occt::PartBuilder().plate(40, 30, 8).throughHole(20, 15, 6).exportStep(part_);
  }
  // A good import after whatever the test did.
  void expectGoodImport() {
    const host::occt::ImportedModel model = host::occt::importStep(part_);
    ASSERT_EQ(model.models.size(), 1u);
    EXPECT_TRUE(model.skipped.empty());
  }

  TempFolder folder_;
  std::filesystem::path part_ = folder_.file("plate.stp");
};

TEST_F(IsolatedImport, ACrashEndlessWorkOrAnExceptionCostsOnlyTheChild) {
  EXPECT_EQ(failureOf([]() -> std::string { std::abort(); }),
            "failed: the translation crashed (Aborted)");
  EXPECT_EQ(failureOf(
                []() -> std::string {
                  for (;;) {
                    std::this_thread::sleep_for(1s);
                  }
                },
                300ms),
            "failed: it did not finish within the time limit of 1 s");
  EXPECT_EQ(failureOf([]() -> std::string { throw std::runtime_error("no such entity #12"); }),
            "threw: no such entity #12");
  EXPECT_EQ(failureOf([]() -> std::string { return "bytes back"; }), "no failure");
  expectGoodImport();
}

// Work stuck in a loop inside OpenCASCADE cannot be stopped from its own thread: the phase's
// budget ends the child with the phase's error instead of the time limit's; a phase that ends in
// time leaves the child to answer, and outside a child nothing is guarded.
TEST_F(IsolatedImport, APhaseThatRunsPastItsBudgetEndsTheChildWithItsError) {
  using host::occt::ChildPhaseBudget;
  EXPECT_EQ(failureOf(
                []() -> std::string {
                  const ChildPhaseBudget transfer(50ms, "the transfer did not end");
                  for (;;) {
                    std::this_thread::sleep_for(1s);
                  }
                },
                60s),
            "threw: the transfer did not end");
  EXPECT_EQ(failureOf([]() -> std::string {
              { const ChildPhaseBudget transfer(200ms, "the transfer did not end"); }
              std::this_thread::sleep_for(500ms);
              return "bytes back";
            }),
            "no failure");
  {
    const ChildPhaseBudget transfer(1ms, "the transfer did not end");
    std::this_thread::sleep_for(50ms);
  }
  expectGoodImport();
}

TEST_F(IsolatedImport, WorkAlongsideThatFailsStopsTheChildAtOnce) {
  const auto started = std::chrono::steady_clock::now();
  const TranslationJob job{[]() -> std::string {
                             std::this_thread::sleep_for(30s);
                             return "too late";
                           },
                           {},
                           [] { throw std::runtime_error("the text is flawed"); }};
  try {
    runTranslationInChild(60s, job);
    ADD_FAILURE() << "the failure alongside did not come out";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "the text is flawed");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the child was waited for";
  EXPECT_EQ(failureOf([]() -> std::string { return "bytes back"; }), "no failure");
}

// The child's answer is taken while the child is still ending (not yet reaped: its pid still
// stands for it), and the child is reaped afterwards, also when taking the answer throws.
TEST(IsolatedTranslation, TheAnswerIsTakenBeforeTheChildIsReaped) {
  const TranslationJob job{[] { return std::to_string(::getpid()); }, {}, {}};
  pid_t child = 0;
  bool childStoodWhenTaken = false;
  runTranslationInChild(20s, job, [&](std::string& bytes) {
    child = std::stoi(bytes);
    childStoodWhenTaken = ::kill(child, 0) == 0;
  });
  EXPECT_TRUE(childStoodWhenTaken);
  EXPECT_NE(::kill(child, 0), 0) << "the child was not reaped";

  try {
    runTranslationInChild(20s, job, [&](std::string& bytes) {
      child = std::stoi(bytes);
      throw std::runtime_error("bytes the caller cannot read");
    });
    ADD_FAILURE() << "the caller's exception did not come out";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "bytes the caller cannot read");
  }
  EXPECT_NE(::kill(child, 0), 0) << "the child was not reaped";
}

TEST_F(IsolatedImport, AProcessWithOtherThreadsStartsTheTranslatorProgram) {
  ASSERT_FALSE(host::occt::translatorHelperPath().empty()) << "the build places the translator";
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread worker([&] {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return done; });
  });
  EXPECT_FALSE(host::occt::translationForks());
  expectGoodImport();
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  wake.notify_all();
  worker.join();
  EXPECT_TRUE(host::occt::translationForks());
}

TEST_F(IsolatedImport, ImportsTheSameModelAsTheTranslationInProcess) {
  const host::occt::ImportedModel isolated = host::occt::importStep(part_);
  const host::occt::ImportedModel inProcess = host::occt::importStepInProcess(part_);
  EXPECT_EQ(isolated.name, inProcess.name);
  ASSERT_EQ(isolated.models.size(), inProcess.models.size());
  const auto isolatedBody = host::fusion::BRepBody::cast(isolated.models.at(0));
  const auto inProcessBody = host::fusion::BRepBody::cast(inProcess.models.at(0));
  EXPECT_EQ(isolatedBody->name(), inProcessBody->name());
  EXPECT_EQ(isolatedBody->faces().count(), inProcessBody->faces().count());
  EXPECT_EQ(isolatedBody->edges().count(), inProcessBody->edges().count());
}

TEST(ModelTransfer, BytesItDidNotWriteAreRefused) {
  host::occt::ImportedModel model;
  model.name = "part";
  model.models.push_back(host::occt::PartBuilder().plate(10, 10, 2).body("Plate"));
  model.skipped.push_back("Body2: faces left unmerged");
  const std::string bytes = host::occt::encodeImportedModel(model);
  const host::occt::ImportedModel back = host::occt::decodeImportedModel(bytes);
  EXPECT_EQ(back.skipped, model.skipped);
  EXPECT_EQ(host::fusion::BRepBody::cast(back.models.at(0))->name(), "Plate");

  for (const std::string& broken :
       {std::string(), bytes.substr(0, bytes.size() / 2), bytes.substr(0, bytes.size() - 1),
        bytes + "x", std::string("not a model at all")}) {
    EXPECT_THROW(host::occt::decodeImportedModel(broken), host::occt::MalformedModelBytes)
        << broken.size() << " bytes";
  }
}

}  // namespace
}  // namespace occt_test
