// "Hole Maker" run by a person on real parts with the project's example tool library: what the
// dialog's checks refuse, which holes go to which folder, the chamfer warning, the progress
// dialog and its Cancel, and the final count.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hole_maker_fixture.h"

namespace vantor::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Tapped holes are modelled at a diameter inside their thread's band, as the host draws them.
constexpr double M6_MODELLED = 5.035;
constexpr double M8_MODELLED = 6.830;
constexpr double M10_MODELLED = 8.526;

const std::string kNoOperations =
    "default|No operations created. Check selections, hole types, and tool availability.";

// A plate with an M6, an M8 and an M10 through hole and a plain 6.6 mm through hole.
host::occt::PartBuilder tappedPlate() {
  return host::occt::PartBuilder()
      .plate(80.0, 30.0, 15.0)
      .throughHole(10.0, 15.0, M6_MODELLED)
      .throughHole(30.0, 15.0, M8_MODELLED)
      .throughHole(50.0, 15.0, M10_MODELLED)
      .throughHole(70.0, 15.0, 6.6);
}

class HoleMakerRunTest : public HoleMakerTest {
 protected:
  // Loads the add-in with the example library, opens `part`, opens the dialog, lets `fill`
  // set it and presses OK.
  void run(const host::occt::PartBuilder& part,
           const std::function<void(host::sim::Driver&)>& fill) {
    installExampleLibrary();
    if (!host_started_) {
      loadAddin();
      openPart(part);
      host_started_ = true;
    }
    openHoleMaker();
    fill(driver());
    driver().pressOk();
    EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
  }

  // The next run opens its part in a freshly started host.
  void restartHost() {
    startHost();
    host_started_ = false;
  }

  std::string lastMessage() {
    const auto shown = messages();
    return shown.empty() ? "<none>" : shown.back();
  }

 private:
  bool host_started_ = false;
};

void tickBore(host::sim::Driver& driver, const std::string& roughing,
              const std::string& finishing) {
  driver.tick("createBoreMillingOps", true);
  driver.type("roughingDiaInput", roughing);
  driver.type("finishingDiaInput", finishing);
}

void tickThreadCut(host::sim::Driver& driver, const std::string& min, const std::string& max) {
  driver.tick("createThreadCuttingOps", true);
  driver.pick("minThreadCut", min);
  driver.pick("maxThreadCut", max);
}

// ---- What the dialog's checks refuse --------------------------------------------------------

TEST_F(HoleMakerRunTest, ARoughingTextThatIsNotAPositiveNumberEndsTheRunBeforeTheFinishingText) {
  for (const std::string text : {"0", "-3", "abc", "10mm", "8,5", "", "  ", "inf", "nan", "1e"}) {
    SCOPED_TRACE("'" + text + "'");
    run(tappedPlate(), [&](host::sim::Driver& driver) {
      driver.tick("createNormalDrillingOps", true);
      tickBore(driver, text, "also bad");
    });
    EXPECT_THAT(messages(), ElementsAre("Input Error|Invalid Roughing Dia: '" + text +
                                        "'. Must be a positive number."));
    EXPECT_THAT(operationPaths(), IsEmpty());
    driver().clearRecords();
  }
}

TEST_F(HoleMakerRunTest, EachOtherCheckShowsItsOwnMessageAndCreatesNothing) {
  struct Case {
    std::string name;
    std::function<void(host::sim::Driver&)> fill;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"finishing text", [](host::sim::Driver& driver) { tickBore(driver, " 8.5 ", "10 mm"); },
       "Input Error|Invalid Finishing Dia: '10 mm'. Must be a positive number."},
      {"empty chamfer text",
       [](host::sim::Driver& driver) { driver.tick("createChamferOps", true); },
       "Input Error|Invalid Chamfer Tool Dia: ''. Must be a positive number."},
      {"chamfer text of zero",
       [](host::sim::Driver& driver) {
         driver.tick("createChamferOps", true);
         driver.type("chamferSpotDrillDia", "0.0");
       },
       "Input Error|Invalid Chamfer Tool Dia: '0.0'. Must be a positive number."},
      {"thread range backwards",
       [](host::sim::Driver& driver) { tickThreadCut(driver, "M10x1.5", "M8x1.25"); },
       "default|Min size (M10x1.5) cannot be larger than Max size (M8x1.25)."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    run(tappedPlate(), test.fill);
    EXPECT_THAT(messages(), ElementsAre(test.message));
    EXPECT_THAT(operationPaths(), IsEmpty());
    driver().clearRecords();
  }
}

// Only a mapping with entries holds cutting data: any other record would let every operation
// run on the host's default speeds.
TEST_F(HoleMakerRunTest, AMaterialWhoseRecordIsNoFilledMappingIsRefusedByName) {
  writeUserMaterials(R"({"Empty": {}, "Z": 0, "Blank": "", "Off": false, "Null": null,
                         "List": [1, 2], "Empty List": []})");
  for (const std::string name : {"Empty", "Z", "Blank", "Off", "Null", "List", "Empty List"}) {
    SCOPED_TRACE(name);
    run(tappedPlate(), [&name](host::sim::Driver& driver) {
      driver.pick("materialPreset", name);
      driver.tick("createNormalDrillingOps", true);
    });
    EXPECT_THAT(messages(), ElementsAre("default|Error: Could not find data for '" + name + "'"));
    EXPECT_THAT(operationPaths(), IsEmpty());
    driver().clearRecords();
  }
}

TEST_F(HoleMakerRunTest, ALibraryFileTheHostCannotOpenIsNamedByItsUrl) {
  writeLibraryFile("Broken/not a library.json", "this is not JSON");
  run(tappedPlate(), [](host::sim::Driver& driver) {
    driver.pick("toolLibrary", "Broken/not a library.json");
    driver.tick("createNormalDrillingOps", true);
  });
  EXPECT_THAT(messages(), ElementsAre("default|Error: Failed to load Tool Library:\n"
                                      "toollibraryroot://Local/Broken/not a library.json"));
}

TEST_F(HoleMakerRunTest, WithNothingTickedTheHolesAreStillFoundButNothingIsMade) {
  run(tappedPlate(), [](host::sim::Driver&) {});
  EXPECT_THAT(messages(), ElementsAre(kNoOperations));
  EXPECT_THAT(driver().progressDialogs(), IsEmpty());
}

TEST_F(HoleMakerRunTest, APartWithoutHolesSaysSo) {
  run(host::occt::PartBuilder().plate(40.0, 30.0, 10.0),
      [](host::sim::Driver& driver) { driver.tick("createNormalDrillingOps", true); });
  EXPECT_THAT(messages(), ElementsAre("default|No accessible holes found."));
}

TEST_F(HoleMakerRunTest, ARoughingTextWithSpacesAroundIsTakenAsItsNumber) {
  // 8.5 mm is read: the library has no end mill of that size, so bore milling is skipped with
  // the warning naming 8.50.
  run(host::occt::PartBuilder().plate(40.0, 30.0, 15.0).counterbore(20.0, 15.0, 11.0, 5.0, 6.6),
      [](host::sim::Driver& driver) { tickBore(driver, " 8.5 ", "\t10\n"); });
  EXPECT_THAT(messages(), ElementsAre("default|Warning: Roughing End Mill ø8.50 mm not found in "
                                      "selected library. Skipping Bore Milling.",
                                      kNoOperations));
}

// ---- Which holes go where -------------------------------------------------------------------

TEST_F(HoleMakerRunTest, TappingAndThreadCuttingShareARunInTwoFoldersEachWithItsTapDrills) {
  run(tappedPlate(), [](host::sim::Driver& driver) {
    tickThreadCut(driver, "M8x1.25", "M10x1.5");
    driver.tick("createTappingOps", true);
  });
  EXPECT_THAT(
      operationPaths(),
      ElementsAre("Tapping H6/", "Tapping H6/Center Drill (Tapped Holes)",
                  "Tapping H6/Drill For M6x1.0", "Tapping H6/Tap M6x1.0", "Thread Cutting/",
                  "Thread Cutting/Center Drill (Tapped Holes)", "Thread Cutting/Drill For M8x1.25",
                  "Thread Cutting/Drill For M10x1.5", "Thread Cutting/Thread (Mill) M10x1.5",
                  "Thread Cutting/Thread (Mill) M8x1.25"));
  EXPECT_EQ(lastMessage(), "default|Hole Maker completed: 8 operation(s) created!");
}

TEST_F(HoleMakerRunTest, WithoutThreadCuttingEveryTappedHoleIsTapped) {
  run(tappedPlate(), [](host::sim::Driver& driver) { driver.tick("createTappingOps", true); });
  EXPECT_THAT(operationPaths(),
              ElementsAre("Tapping H6/", "Tapping H6/Center Drill (Tapped Holes)",
                          "Tapping H6/Drill For M6x1.0", "Tapping H6/Drill For M8x1.25",
                          "Tapping H6/Drill For M10x1.5", "Tapping H6/Tap M10x1.5",
                          "Tapping H6/Tap M6x1.0", "Tapping H6/Tap M8x1.25"));
}

TEST_F(HoleMakerRunTest, AThreadSizeRangeOfOneSizeMillsOnlyThatSizeAndLeavesTheRestWithoutTapping) {
  run(tappedPlate(), [](host::sim::Driver& driver) {
    tickThreadCut(driver, "M8x1.25", "M8x1.25");
    driver.tick("createNormalDrillingOps", true);
  });
  // The M6 and M10 holes are tapped holes: not drilled as plain holes, and not tapped.
  EXPECT_THAT(
      operationPaths(),
      ElementsAre("Drilling/", "Drilling/Center Drill (Normal Holes)", "Drilling/Drill ⌀6.600 mm",
                  "Thread Cutting/", "Thread Cutting/Center Drill (Tapped Holes)",
                  "Thread Cutting/Drill For M8x1.25", "Thread Cutting/Thread (Mill) M8x1.25"));
}

TEST_F(HoleMakerRunTest, ACounterboreIsBoreMilledOnlyWhenWiderThanTheRoughingEndMill) {
  struct Case {
    double bore_mm;
    bool bored;
  };
  for (const Case test : {Case{10.0, false}, Case{10.01, true}}) {
    SCOPED_TRACE(test.bore_mm);
    restartHost();
    run(host::occt::PartBuilder()
            .plate(40.0, 30.0, 15.0)
            .counterbore(20.0, 15.0, test.bore_mm, 5.0, 6.6),
        [](host::sim::Driver& driver) { tickBore(driver, "10", "10"); });
    if (test.bored) {
      EXPECT_THAT(operationPaths(), ElementsAre("Bore Milling/", "Bore Milling/Roughing (Bore)",
                                                "Bore Milling/Finishing (Bore)"));
    } else {
      EXPECT_THAT(operationPaths(), IsEmpty());
      EXPECT_THAT(messages(), ElementsAre(kNoOperations));
    }
  }
}

TEST_F(HoleMakerRunTest, APlainCounterboreIsBothDrilledAndBoreMilled) {
  run(host::occt::PartBuilder().plate(40.0, 30.0, 15.0).counterbore(20.0, 15.0, 11.0, 5.0, 6.6),
      [](host::sim::Driver& driver) {
        driver.tick("createNormalDrillingOps", true);
        tickBore(driver, "8", "10");
      });
  EXPECT_THAT(operationPaths(),
              ElementsAre("Drilling/", "Drilling/Center Drill (Normal Holes)",
                          "Drilling/Drill ⌀6.600 mm", "Drilling/Drill ⌀11.000 mm", "Bore Milling/",
                          "Bore Milling/Roughing (Bore)", "Bore Milling/Finishing (Bore)"));
}

TEST_F(HoleMakerRunTest, AFinishingEndMillWiderThanTheCounterboreIsLeftOutWithAWarning) {
  run(host::occt::PartBuilder().plate(40.0, 30.0, 15.0).counterbore(20.0, 15.0, 9.0, 5.0, 6.6),
      [](host::sim::Driver& driver) { tickBore(driver, "6", "10"); });
  EXPECT_THAT(operationPaths(), ElementsAre("Bore Milling/", "Bore Milling/Roughing (Bore)"));
  EXPECT_THAT(messages(),
              ElementsAre("default|Warning: Finishing End Mill ø10.00 mm does not fit the "
                          "smallest bore (ø9.00 mm). Skipping Finishing for 1 of 1 bore(s).",
                          "default|Hole Maker completed: 1 operation(s) created!"));
}

// The counterbore above an M8 thread is no part of the thread: it is drilled and bored as a
// plain counterbore would be, while the thread goes to its own folder with its tap drill.
TEST_F(HoleMakerRunTest, ATappedCounterboreKeepsItsCounterbore) {
  struct Case {
    std::string name;
    std::function<void(host::sim::Driver&)> fill;
    std::vector<std::string> paths;
  };
  const std::vector<Case> cases = {
      {"drilled and tapped",
       [](host::sim::Driver& driver) {
         driver.tick("createNormalDrillingOps", true);
         driver.tick("createTappingOps", true);
       },
       {"Drilling/", "Drilling/Center Drill (Normal Holes)", "Drilling/Drill ⌀11.000 mm",
        "Tapping H6/", "Tapping H6/Center Drill (Tapped Holes)", "Tapping H6/Drill For M8x1.25",
        "Tapping H6/Tap M8x1.25"}},
      {"thread-milled and bored",
       [](host::sim::Driver& driver) {
         tickThreadCut(driver, "M8x1.25", "M8x1.25");
         tickBore(driver, "8", "10");
       },
       {"Thread Cutting/", "Thread Cutting/Center Drill (Tapped Holes)",
        "Thread Cutting/Drill For M8x1.25", "Thread Cutting/Thread (Mill) M8x1.25", "Bore Milling/",
        "Bore Milling/Roughing (Bore)", "Bore Milling/Finishing (Bore)"}},
      {"only tapped",
       [](host::sim::Driver& driver) { driver.tick("createTappingOps", true); },
       {"Tapping H6/", "Tapping H6/Center Drill (Tapped Holes)", "Tapping H6/Drill For M8x1.25",
        "Tapping H6/Tap M8x1.25"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    restartHost();
    run(host::occt::PartBuilder()
            .plate(40.0, 30.0, 15.0)
            .counterbore(20.0, 15.0, 11.0, 5.0, M8_MODELLED),
        test.fill);
    EXPECT_EQ(operationPaths(), test.paths);
    const auto operations =
        std::count_if(test.paths.begin(), test.paths.end(),
                      [](const std::string& path) { return path.back() != '/'; });
    EXPECT_EQ(lastMessage(), "default|Hole Maker completed: " + std::to_string(operations) +
                                 " operation(s) created!");
  }
}

// ---- Chamfers, progress and the final count -------------------------------------------------

TEST_F(HoleMakerRunTest, AMissingChamferSpotDrillIsAWarningAndTheRunGoesOn) {
  run(tappedPlate(), [](host::sim::Driver& driver) {
    driver.tick("createNormalDrillingOps", true);
    driver.tick("createChamferOps", true);
    driver.type("chamferSpotDrillDia", "7");
  });
  EXPECT_THAT(messages(),
              ElementsAre("default|Warning: Spot Drill ø7.00 mm (for Chamfer) not found in "
                          "selected library. Skipping Chamfer.",
                          "default|Hole Maker completed: 2 operation(s) created!"));
  EXPECT_THAT(operationPaths(), ElementsAre("Drilling/", "Drilling/Center Drill (Normal Holes)",
                                            "Drilling/Drill ⌀6.600 mm"));
}

TEST_F(HoleMakerRunTest, ChamfersSitAtTheSetupsTopLevelAndCountWithTheRest) {
  run(tappedPlate(), [](host::sim::Driver& driver) {
    driver.tick("createTappingOps", true);
    driver.tick("createChamferOps", true);
    driver.type("chamferSpotDrillDia", "10");
  });
  const auto paths = operationPaths();
  EXPECT_EQ(paths.back(), "Chamfer (G82) ø10.00 mm");
  EXPECT_EQ(lastMessage(), "default|Hole Maker completed: 8 operation(s) created!");
  const auto& progress = driver().progressDialogs();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].title, "Generating 8 Toolpaths");
  EXPECT_EQ(progress[0].message, "Please wait...");
  EXPECT_EQ(progress[0].minimumValue, 0);
  EXPECT_EQ(progress[0].maximumValue, 100);
  EXPECT_TRUE(progress[0].hidden);
  EXPECT_FALSE(progress[0].cancelled);
}

TEST_F(HoleMakerRunTest, CancellingTheProgressDialogEndsTheWaitingWithoutAFinalMessage) {
  startHost();
  driver().holdToolpathGeneration(true);  // generation stays running until released
  driver().cancelProgressAfter(3);
  run(tappedPlate(),
      [](host::sim::Driver& driver) { driver.tick("createNormalDrillingOps", true); });
  driver().holdToolpathGeneration(false);

  const auto& progress = driver().progressDialogs();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].values, (std::vector<int>{2, 4, 6}));
  EXPECT_TRUE(progress[0].cancelled);
  EXPECT_TRUE(progress[0].hidden);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(operationPaths(), ElementsAre("Drilling/", "Drilling/Center Drill (Normal Holes)",
                                            "Drilling/Drill ⌀6.600 mm"));
}

TEST_F(HoleMakerRunTest, TheWaitingBarCountsUpByTwoAndWrapsAtAHundred) {
  startHost();
  driver().holdToolpathGeneration(true);
  driver().cancelProgressAfter(52);
  run(tappedPlate(),
      [](host::sim::Driver& driver) { driver.tick("createNormalDrillingOps", true); });
  driver().holdToolpathGeneration(false);

  std::vector<int> expected;
  for (int pass = 1; pass <= 52; ++pass) {
    expected.push_back((pass * 2) % 100);
  }
  ASSERT_EQ(driver().progressDialogs().size(), 1u);
  EXPECT_EQ(driver().progressDialogs()[0].values, expected);
  EXPECT_GE(driver().doEventsCount(), 52u);
}

TEST_F(HoleMakerRunTest, ASecondRunAddsToTheSameFolders) {
  const auto fill = [](host::sim::Driver& driver) {
    driver.tick("createNormalDrillingOps", true);
    driver.tick("createTappingOps", true);
  };
  run(tappedPlate(), fill);
  run(tappedPlate(), fill);
  const auto tree = driver().operationTree();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].name, "Drilling");
  EXPECT_EQ(tree[0].children.size(), 4u);
  EXPECT_EQ(tree[1].name, "Tapping H6");
  EXPECT_EQ(tree[1].children.size(), 14u);
}

}  // namespace
}  // namespace vantor::testing
