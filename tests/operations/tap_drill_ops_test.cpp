#include <string>
#include <vector>

#include "operations_fixture.h"

namespace vantor {
namespace {

using host::fusion::BRepFace;
using host::occt::PartBuilder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing_support::OperationsTest;
using namespace vantor::testing;

class TapDrillOpsTest : public OperationsTest {};

TEST_F(TapDrillOpsTest, HolesOfOneThreadShareOneThroughDrilling) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 5.035).throughHole(45, 15, 5.035));
  const auto records = holes();
  ASSERT_EQ(records.size(), 2u);
  const auto lib = library({spotDrill(10), drill(4.9), drill(5.0), drill(6.0)});

  const auto ops = _helper_create_tap_drills(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Center Drill (Tapped Holes)", "Drill For M6x1.0"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  const std::vector<std::string> both = {records[0].all_faces[0]->entityToken(),
                                         records[1].all_faces[0]->entityToken()};
  EXPECT_EQ(nodes[0].faceTokens, both);
  EXPECT_EQ(written(nodes[0], "bottomHeight_offset"), "-1.0 mm");
  EXPECT_EQ(nodes[1].faceTokens, both);
  EXPECT_NEAR(*nodes[1].tool->diameterMm, 5.0, 1e-9);
  EXPECT_THAT(
      written_names(nodes[1]),
      ElementsAre("cycleType", "holeMode", "autoMergeHoleSegments", "bottomHeight_mode",
                  "drillTipThroughBottom", "breakThroughDepth", "holeFaces", "tool_spindleSpeed",
                  "tool_useFeedPerRevolution", "tool_feedPerRevolution"));
  EXPECT_EQ(written(nodes[1], "cycleType"), "'deep-drilling'");
  EXPECT_EQ(written(nodes[1], "drillTipThroughBottom"), "true");
  EXPECT_EQ(written(nodes[1], "tool_feedPerRevolution"), "0.09 mm");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TapDrillOpsTest, ARecordWhoseListsDifferInLengthIsDrilledBlindAndFirst) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 5.035).throughHole(45, 15, 5.035));
  std::vector<HoleRecord> records = holes();
  ASSERT_EQ(records.size(), 2u);
  records[1].actual_diameters_cm.push_back(0.4);
  const auto lib = library({drill(5.0)});

  const auto ops = _helper_create_tap_drills(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Drill For M6x1.0", "Drill For M6x1.0"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(written(nodes[0], "drillTipThroughBottom"), "false");
  EXPECT_EQ(nodes[0].faceTokens, tokens(records[1].all_faces));
  EXPECT_EQ(written(nodes[1], "drillTipThroughBottom"), "true");
  EXPECT_EQ(nodes[1].faceTokens, tokens(records[0].all_faces));
}

TEST_F(TapDrillOpsTest, SmallerTapDrillsComeFirstAndUnmatchedHolesAreOnlySpotDrilled) {
  open_part(PartBuilder()
                .plate(90, 30, 10)
                .throughHole(15, 15, 6.83)          // M8x1.25
                .counterbore(40, 15, 10, 3, 5.035)  // M6x1.0 under a bore
                .throughHole(70, 15, 8));           // no thread
  const auto records = holes();
  ASSERT_EQ(records.size(), 3u);
  const HoleRecord m8 = hole_of(records, 6.83);
  const HoleRecord m6 = hole_of(records, 10.0);
  const auto lib = library({spotDrill(10), drill(5.0), drill(6.8), drill(8)});

  const auto ops = _helper_create_tap_drills(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops),
              ElementsAre("Center Drill (Tapped Holes)", "Drill For M6x1.0", "Drill For M8x1.25"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].faceTokens.size(), 4u);             // every face of every hole
  EXPECT_EQ(nodes[1].faceTokens, tokens(m6.all_faces));  // the bore's face too
  EXPECT_EQ(nodes[2].faceTokens, tokens(m8.all_faces));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TapDrillOpsTest, AMissingStandardDrillIsReportedOnceAndTheOtherThreadsGoOn) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 6.83).throughHole(45, 15, 5.035));
  const auto lib = library({drill(5.0), drill(6.9)});

  const auto ops = _helper_create_tap_drills(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Drill For M6x1.0"));
  EXPECT_THAT(messages(), ElementsAre("Warning: No STANDARD drill tool \u00F86.800 mm found for "
                                      "M8x1.25 in selected library. Skipping."));
}

TEST_F(TapDrillOpsTest, AFailureShowsTheHeadingAndReturnsAnEmptyCollection) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 5.035));
  const auto lib = library({spotDrill(10), drill(5.0)});
  host_.driver().failHostCall("ToolQuery.execute", host::sim::HostCallFailure::Once);

  const auto ops = _helper_create_tap_drills(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_EQ(ops.count(), 0u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Tap Drill) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("ToolQuery.execute"));
}

}  // namespace
}  // namespace vantor
