#include <sstream>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace vantor {
namespace {

using host::fusion::BRepFace;
using host::occt::PartBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::named;
using testing_support::OperationsTest;
using namespace vantor::testing;

ToolEntry mill(double diameter, double pitch, const std::string& description) {
  ToolEntry entry = named(threadMill(diameter), description);
  entry.pitch = pitch;
  return entry;
}

class ThreadMillingOpsTest : public OperationsTest {};

TEST_F(ThreadMillingOpsTest, TheWidestMillThatFitsTheDrilledHoleCutsTheThreadWithPitchAndOffset) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6.83));
  const auto records = holes();
  const auto lib =
      library({mill(6.0, 1.25, "TM6"), mill(7.9, 1.25, "TM7.9"), mill(8.0, 1.25, "TM8"),
               mill(6.5, 1.25, "TM6.5"), mill(7.95, 1.5, "TM7.95 P1.5")});

  const auto ops =
      _helper_create_thread_milling_ops(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Thread (Mill) M8x1.25"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].strategy, "thread");
  // The hole is drilled at 6.8 mm: 7.9 and 8.0 mm would not get in.
  EXPECT_EQ(nodes[0].tool->name, "TM6.5");
  EXPECT_EQ(nodes[0].faceTokens, tokens({records[0].tap_face}));
  EXPECT_THAT(written_names(nodes[0]),
              ElementsAre("holeMode", "circularFaces", "threadPitch", "pitchDiameterOffset",
                          "threadingHand", "bottomHeight_mode", "bottomHeight_offset",
                          "topHeight_mode", "topHeight_offset", "doMultiplePasses", "stepover",
                          "tool_spindleSpeed", "tool_feedCutting", "tool_feedPlunge"));
  EXPECT_THAT(
      nodes[0].writtenParameters,
      ::testing::IsSupersetOf(
          {Pair("holeMode", "'selection-faces'"), Pair("threadPitch", "0.125 cm"),
           Pair("pitchDiameterOffset", "0.06000000000000005 cm"), Pair("threadingHand", "'right'"),
           Pair("bottomHeight_mode", "'from hole bottom'"), Pair("bottomHeight_offset", "0 mm"),
           Pair("topHeight_mode", "'from hole top'"), Pair("topHeight_offset", "0 mm"),
           Pair("doMultiplePasses", "true"), Pair("stepover", "0.5 mm"),
           Pair("tool_spindleSpeed", "7346.0")}));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ThreadMillingOpsTest, AmongEqualDiametersTheLibrarysFirstIsChosen) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 5.035));
  const auto lib =
      library({mill(4.5, 1.0, "Second best"), mill(4.8, 1.0, "First"), mill(4.8, 1.0, "Second")});
  _helper_create_thread_milling_ops(holes(), setup_, lib, material_, ui_, top_level());
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].tool->name, "First");
  EXPECT_EQ(written(nodes[0], "pitchDiameterOffset"), "0.04999999999999999 cm");
  EXPECT_EQ(written(nodes[0], "threadPitch"), "0.1 cm");
}

TEST_F(ThreadMillingOpsTest, ThreadsWithoutAFittingMillAreReportedOnceEach) {
  open_part(PartBuilder()
                .plate(90, 30, 10)
                .throughHole(15, 15, 8.526)    // M10x1.5: no mill of its pitch
                .throughHole(45, 15, 6.83)     // M8x1.25: mills too wide or without diameter
                .throughHole(75, 15, 5.035));  // M6x1.0: milled
  ToolEntry no_diameter = mill(6.0, 1.25, "TM no diameter");
  no_diameter.diameter.reset();
  const auto lib = library({mill(8.0, 1.25, "TM8"), no_diameter, mill(4.8, 1.0, "TM4.8")});

  const auto ops =
      _helper_create_thread_milling_ops(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Thread (Mill) M6x1.0"));
  EXPECT_THAT(messages(),
              ElementsAre("Warning: No 'thread mill' tool found for Pitch 1.50 mm in selected "
                          "library. Skipping M10x1.5.",
                          "Warning: Found tools for Pitch 1.25 mm, but NONE are small enough to "
                          "fit inside M8x1.25 (drilled \u00F86.80 mm)."));
}

// M8x1.25 is drilled at 6.8 mm: a mill must be strictly narrower than that, however much
// narrower than the thread's 8 mm it is.
TEST_F(ThreadMillingOpsTest, AMillIsFittedAgainstTheTapDrillDiameter) {
  struct Case {
    std::vector<double> mill_diameters;
    std::string chosen;  // empty: none fits
  };
  const std::vector<Case> cases = {
      {{6.0, 7.9}, "TM6"}, {{7.9, 6.0}, "TM6"}, {{6.0, 6.79, 6.8}, "TM6.79"},
      {{6.8}, ""},         {{7.9}, ""},
  };
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6.83));
  const auto records = holes();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.chosen.empty() ? "none fits" : c.chosen);
    std::vector<ToolEntry> tools;
    for (const double diameter : c.mill_diameters) {
      std::ostringstream name;
      name << "TM" << diameter;
      tools.push_back(mill(diameter, 1.25, name.str()));
    }
    const auto lib = library(tools, "Case" + std::to_string(i) + ".json");
    const auto folder = _get_folder_ops_list(setup_, "Case " + std::to_string(i));
    const std::size_t messages_before = messages().size();

    const auto ops =
        _helper_create_thread_milling_ops(records, setup_, lib, material_, ui_, folder);

    if (c.chosen.empty()) {
      EXPECT_EQ(ops.count(), 0u);
      ASSERT_EQ(messages().size(), messages_before + 1);
      EXPECT_EQ(messages().back(),
                "Warning: Found tools for Pitch 1.25 mm, but NONE are small enough to fit inside "
                "M8x1.25 (drilled \u00F86.80 mm).");
    } else {
      ASSERT_EQ(ops.count(), 1u);
      EXPECT_EQ(host::cam::Operation::cast(ops.item(0))->tool()->name(), c.chosen);
      EXPECT_EQ(messages().size(), messages_before);
    }
  }
}

TEST_F(ThreadMillingOpsTest, AnOffsetBelowZeroSkipsTheThreadAndZeroIsWritten) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 6.83).throughHole(45, 15, 5.035));
  std::vector<HoleRecord> records = holes();
  for (HoleRecord& record : records) {
    ThreadRow& row = *record.thread_data;
    // Tap drill wider than the thread for M8, as wide as it for M6.
    row[THREAD_TAP_DRILL] = record.thread_designation == "M8x1.25" ? 8.2 : 6.0;
  }
  const auto lib = library({mill(6.0, 1.25, "TM6"), mill(4.8, 1.0, "TM4.8")});

  const auto ops =
      _helper_create_thread_milling_ops(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Thread (Mill) M6x1.0"));
  EXPECT_EQ(written(tree().at(0), "pitchDiameterOffset"), "0.0 cm");
  EXPECT_THAT(messages(), ElementsAre("Error calculating offset for M8x1.25: Nominal Dia is "
                                      "smaller than Drill Dia."));
}

TEST_F(ThreadMillingOpsTest, ARefusedAddIsReportedAndTheNextThreadGoesOn) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 6.83).throughHole(45, 15, 5.035));
  const auto lib = library({mill(6.0, 1.25, "TM6"), mill(4.8, 1.0, "TM4.8")});
  host_.driver().refuseOperationAdds(1);  // M6x1.0 comes first
  const auto ops =
      _helper_create_thread_milling_ops(holes(), setup_, lib, material_, ui_, top_level());
  EXPECT_THAT(names(ops), ElementsAre("Thread (Mill) M8x1.25"));
  EXPECT_THAT(messages(), ElementsAre("Failed to create Thread Milling op for M6x1.0"));
}

TEST_F(ThreadMillingOpsTest, AFailingHostCallIsLetThroughToTheCaller) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 6.83).throughHole(45, 15, 5.035));
  const auto lib = library({mill(6.0, 1.25, "TM6"), mill(4.8, 1.0, "TM4.8")});
  const auto records = holes();
  // The first operation is added; the second fails as its input is created.
  _helper_create_thread_milling_ops({hole_of(records, 5.035)}, setup_, lib, material_, ui_,
                                    top_level());
  host_.driver().failHostCall("Operations.createInput");
  EXPECT_THROW(_helper_create_thread_milling_ops(records, setup_, lib, material_, ui_, top_level()),
               host::core::HostError);
  EXPECT_EQ(tree().size(), 1u);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ThreadMillingOpsTest, NoHolesOrNoThreadsGiveNothing) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 8));
  const auto lib = library({mill(6.0, 1.25, "TM6")});
  EXPECT_EQ(_helper_create_thread_milling_ops({}, setup_, lib, material_, ui_, top_level()).count(),
            0u);
  EXPECT_EQ(
      _helper_create_thread_milling_ops(holes(), setup_, lib, material_, ui_, top_level()).count(),
      0u);
  EXPECT_EQ(calls("ToolQuery.execute"), 0u);
  EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace vantor
