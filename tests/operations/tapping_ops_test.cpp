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
using ::testing::Pair;
using ::testing::StartsWith;
using testing_support::OperationsTest;
using namespace vantor::testing;

class TappingOpsTest : public OperationsTest {};

TEST_F(TappingOpsTest, OneTappingPerThreadInDesignationOrderWithThePitchOnTheOperation) {
  open_part(PartBuilder()
                .plate(100, 30, 10)
                .throughHole(10, 15, 5.035)
                .counterbore(30, 15, 10, 3, 5.035)
                .throughHole(50, 15, 5.035)
                .throughHole(75, 15, 8.526));
  const auto records = holes();
  ASSERT_EQ(records.size(), 4u);
  const auto lib = library({tapRightHand(6, 1.0), tapRightHand(10, 1.25), tapRightHand(10, 1.5)});

  const auto ops = _helper_create_tapping_ops(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Tap M10x1.5", "Tap M6x1.0"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_NEAR(*nodes[0].tool->diameterMm, 10.0, 1e-9);
  EXPECT_EQ(nodes[0].faceTokens, tokens({hole_of(records, 8.526).tap_face}));
  std::vector<Ptr<BRepFace>> m6_faces;
  for (const HoleRecord& record : records) {
    if (record.thread_designation == "M6x1.0") {
      m6_faces.push_back(record.tap_face);  // the counterbore's tapped face, not its bore
    }
  }
  EXPECT_EQ(nodes[1].faceTokens, tokens(m6_faces));
  EXPECT_THAT(
      nodes[1].writtenParameters,
      ElementsAre(Pair("cycleType", "'right-tapping'"), Pair("holeMode", "'selection-faces'"),
                  Pair("holeFaces", ::testing::_), Pair("bottomHeight_mode", "'from hole bottom'"),
                  Pair("bottomHeight_offset", "0 mm"), Pair("breakThroughDepth", "0 mm"),
                  Pair("tool_spindleSpeed", "531.0"), Pair("threadPitch", "0.1 cm")));
  EXPECT_EQ(written(nodes[0], "threadPitch"), "0.15 cm");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TappingOpsTest, PitchInCentimetresIsWrittenWithAllItsDigits) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 3.332));
  const auto lib = library({tapRightHand(4, 0.7)});
  const auto ops = _helper_create_tapping_ops(holes(), setup_, lib, material_, ui_, top_level());
  EXPECT_THAT(names(ops), ElementsAre("Tap M4x0.7"));
  EXPECT_EQ(written(tree().at(0), "threadPitch"), "0.06999999999999999 cm");
}

TEST_F(TappingOpsTest, HolesWithoutThreadOrTapFaceAreLeftOut) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 5.035).throughHole(45, 15, 8));
  std::vector<HoleRecord> records = holes();
  HoleRecord no_tap_face = hole_of(records, 5.035);
  no_tap_face.tap_face = nullptr;
  const auto lib = library({tapRightHand(6, 1.0), tapRightHand(8, 1.25)});

  EXPECT_EQ(_helper_create_tapping_ops({hole_of(records, 8), no_tap_face}, setup_, lib, material_,
                                       ui_, top_level())
                .count(),
            0u);
  EXPECT_TRUE(tree().empty());
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TappingOpsTest, MissingTapsAndRefusedAddsSkipOnlyTheirThread) {
  open_part(PartBuilder()
                .plate(100, 30, 10)
                .throughHole(15, 15, 3.332)
                .throughHole(40, 15, 5.035)
                .throughHole(65, 15, 6.83)
                .throughHole(90, 15, 8.526));
  const auto lib = library({tapRightHand(6, 1.0), tapRightHand(10, 1.5), tapRightHand(8, 1.0)});
  host_.driver().refuseOperationAdds(1);  // the first add: M10x1.5

  const auto ops = _helper_create_tapping_ops(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Tap M6x1.0"));
  EXPECT_THAT(messages(),
              ElementsAre("Failed to add Tapping operation for M10x1.5",
                          "Warning: Tool for M4x0.7 (\u00F84.00, P0.70) not found in selected "
                          "library. Skipping Tapping.",
                          "Warning: Tool for M8x1.25 (\u00F88.00, P1.25) not found in selected "
                          "library. Skipping Tapping."));
}

TEST_F(TappingOpsTest, AFailureShowsTheHeadingAndReturnsAnEmptyCollection) {
  open_part(PartBuilder().plate(60, 30, 10).throughHole(15, 15, 5.035).throughHole(45, 15, 8.526));
  const auto lib = library({tapRightHand(6, 1.0), tapRightHand(10, 1.5)});
  host_.driver().failHostCall("ToolQuery.execute", host::sim::HostCallFailure::Once);

  const auto ops = _helper_create_tapping_ops(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_EQ(ops.count(), 0u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Tapping) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("_helper_create_tapping_ops"));
}

}  // namespace
}  // namespace vantor
