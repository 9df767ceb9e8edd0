// A translation that crashes or hangs while it repairs some bodies: the import tries again with
// those bodies kept as read, so the rest of the file still comes in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gp_Trsf.hxx>

#include "body_repair.h"
#include "geometry_queries.h"
#include "host/occt/assembly_builder.h"
#include "host/occt/body_repair_probe.h"
#include "host/occt/import_workers.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "isolated_translation.h"

namespace occt_test {
namespace {

using host::occt::ImportedModel;
using namespace std::chrono_literals;

// Three distinct plates, each with two holes, placed once each.
class BodyRepairFault : public ::testing::Test {
 protected:
  void SetUp() override {
    host::occt::AssemblyBuilder assembly;
    for (int part = 0; part < 3; ++part) {
      gp_Trsf placement;
      placement.SetTranslation(gp_Vec(part * 100.0, 0.0, 0.0));
      assembly.part("Plate" + std::to_string(part + 1),
                    host::occt::PartBuilder()
                        .plate(60.0, 40.0, 8.0)
                        .throughHole(15.0, 20.0, 5.0 + part)
                        .throughHole(45.0, 20.0, 5.0 + part)
                        .shape(),
                    {placement});
    }
    assembly.exportStep(file_);
    // One body at a time, so that only the faulty body is under way when the fault strikes.
    host::occt::setStepImportWorkers(1);
  }
  void TearDown() override {
    host::occt::setBodyRepairProbe({});
    host::occt::setStepImportWorkers(0);
  }

  // The bodies' face counts, in file order.
  static std::vector<std::size_t> faceCounts(const ImportedModel& model) {
    std::vector<std::size_t> counts;
    for (const auto& item : model.models) {
      const auto occurrence = host::fusion::Occurrence::cast(item);
      counts.push_back(occurrence->bRepBodies().item(0)->faces().count());
    }
    return counts;
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_.file("plates.stp");
};

TEST_F(BodyRepairFault, ACrashInOneBodysRepairKeepsThatBodyAsReadAndTheOthersRepaired) {
  const std::vector<std::size_t> repaired = faceCounts(host::occt::importStep(file_));
  ASSERT_EQ(repaired.size(), 3u);

  host::occt::setBodyRepairProbe([](std::size_t body) {
    if (body == 1) {
      std::abort();
    }
  });
  const ImportedModel model = host::occt::importStep(file_);
  EXPECT_EQ(faceCounts(model), repaired);
  // One note, on the second part's body.
  ASSERT_EQ(model.skipped.size(), 1u);
  const std::string second =
      host::fusion::Occurrence::cast(model.models.at(1))->bRepBodies().item(0)->name();
  EXPECT_EQ(model.skipped[0].rfind(second + ": kept as read", 0), 0u) << model.skipped[0];
}

TEST_F(BodyRepairFault, ARepairThatDoesNotEndIsLeftAsReadOnTheNextAttempt) {
  host::occt::setBodyRepairProbe([](std::size_t body) {
    if (body == 0) {
      std::this_thread::sleep_for(1h);
    }
  });
  const ImportedModel model = host::occt::importStep(file_, 2s);
  EXPECT_EQ(model.models.size(), 3u);
  EXPECT_EQ(model.skipped.size(), 1u);
}

// Within the time limit, a repair that runs past its body's budget costs only that body, in the
// same translation: no second attempt, and the note says why.
TEST_F(BodyRepairFault, ARepairPastItsBudgetKeepsTheBodyAsReadInTheSameTranslation) {
  const std::vector<std::size_t> repaired = faceCounts(host::occt::importStep(file_));
  host::occt::setBodyRepairProbe([](std::size_t body) {
    if (body == 2) {
      std::this_thread::sleep_for(1h);
    }
  });
  const ImportedModel model = host::occt::importStep(file_, 10min);
  EXPECT_EQ(faceCounts(model), repaired);
  ASSERT_EQ(model.skipped.size(), 1u);
  const std::string third =
      host::fusion::Occurrence::cast(model.models.at(2))->bRepBodies().item(0)->name();
  EXPECT_EQ(model.skipped[0],
            third +
                ": kept as read, not healed and its faces not merged (its repair ran past its " +
                "time budget of 2.0 s)");
}

TEST_F(BodyRepairFault, WhenEveryAttemptCrashesTheFirstFailureIsReported) {
  host::occt::setBodyRepairProbe([](std::size_t) { std::abort(); });
  try {
    host::occt::importStep(file_);
    FAIL() << "an import whose every repair crashes cannot succeed";
  } catch (const host::occt::StepImportError& error) {
    EXPECT_NE(std::string(error.what()).find("the translation crashed (Aborted)"),
              std::string::npos)
        << error.what();
  }
}

TEST(TranslationProgress, TheItemsUnderWayWhenTheChildDiesComeBackWithTheFailure) {
  const auto unfinishedAfter = [](const std::function<std::string()>& translate,
                                  std::chrono::milliseconds limit) {
    try {
      host::occt::runTranslationInChild(limit, {translate, {}, {}});
    } catch (const host::occt::TranslationFailed& failure) {
      return failure.unfinished();
    }
    return std::set<std::uint64_t>{99};
  };
  EXPECT_EQ(unfinishedAfter(
                []() -> std::string {
                  host::occt::noteItemStarted(7);
                  host::occt::noteItemStarted(8);
                  host::occt::noteItemFinished(8);
                  std::abort();
                },
                20s),
            (std::set<std::uint64_t>{7}));
  EXPECT_EQ(unfinishedAfter(
                []() -> std::string {
                  host::occt::noteItemStarted(4);
                  for (;;) {
                    std::this_thread::sleep_for(1s);
                  }
                },
                300ms),
            (std::set<std::uint64_t>{4}));
  // A child that ends well hands back only its answer, whatever progress it noted.
  EXPECT_EQ(host::occt::runTranslationInChild(20s, {[] {
                                                      host::occt::noteItemStarted(1);
                                                      host::occt::noteItemFinished(1);
                                                      return std::string("bytes back");
                                                    },
                                                    {},
                                                    {}}),
            "bytes back");
}

TEST(BodiesLeftAsRead, TheTranslatorsOptionTextReadsBackOrIsRefused) {
  host::occt::BodiesLeftAsRead bodies;
  ASSERT_TRUE(host::occt::parseBodies("3,17,0", bodies));
  EXPECT_EQ(bodies, (host::occt::BodiesLeftAsRead{0, 3, 17}));
  EXPECT_EQ(host::occt::bodiesAsText(bodies), "0,3,17");
  EXPECT_TRUE(host::occt::parseBodies("", bodies));
  EXPECT_TRUE(bodies.empty());
  for (const char* refused :
       {"3,", ",3", "3,,4", "-1", "3;4", "x", "3 ,4", "99999999999999999999"}) {
    EXPECT_FALSE(host::occt::parseBodies(refused, bodies)) << refused;
  }
}

}  // namespace
}  // namespace occt_test
