#include <string>
#include <vector>

#include "operations_fixture.h"

namespace vantor {
namespace {

using host::fusion::BRepFace;
using host::occt::PartBuilder;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::StartsWith;
using testing_support::OperationsTest;
using namespace vantor::testing;

using Faces = std::vector<Ptr<BRepFace>>;

Faces concat(const Faces& first, const Faces& second) {
  Faces all = first;
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

class DrillingOpsTest : public OperationsTest {};

TEST_F(DrillingOpsTest, TwoSteppedHolesGiveASpotDrillingAndOneDrillingPerDiameterAndKind) {
  open_part(PartBuilder()
                .plate(60, 30, 10)
                .steppedHole(15, 15, {{8, 4}, {6.8, 6}})
                .steppedHole(45, 15, {{6.8, 4}, {5, 6}}));
  const auto records = holes();
  ASSERT_EQ(records.size(), 2u);
  const HoleRecord a = hole_of(records, 8.0);
  const HoleRecord b = hole_of(records, 6.8);
  const auto lib = library({spotDrill(10), drill(5), drill(6.8), drill(8)});

  const auto ops = _helper_create_drilling_ops(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops),
              ElementsAre("Center Drill (Normal Holes)", "Drill \u23005.000 mm",
                          "Drill \u23006.800 mm", "Drill \u23006.800 mm", "Drill \u23008.000 mm"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[0].faceTokens, tokens(concat(records[0].all_faces, records[1].all_faces)));
  EXPECT_EQ(nodes[1].faceTokens, tokens({b.all_faces[1]}));
  EXPECT_EQ(nodes[2].faceTokens, tokens({b.all_faces[0]}));
  EXPECT_EQ(nodes[3].faceTokens, tokens({a.all_faces[1]}));
  EXPECT_EQ(nodes[4].faceTokens, tokens({a.all_faces[0]}));
  const std::vector<std::string> through = {"true", "false", "true", "false"};
  const std::vector<double> tool_mm = {5.0, 6.8, 6.8, 8.0};
  for (std::size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(written(nodes[i], "drillTipThroughBottom"), through[i - 1]);
    ASSERT_TRUE(nodes[i].tool);
    EXPECT_EQ(nodes[i].tool->type, "drill");
    EXPECT_NEAR(*nodes[i].tool->diameterMm, tool_mm[i - 1], 1e-9);
  }
  EXPECT_EQ(nodes[0].tool->type, "spot drill");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(DrillingOpsTest, SettingsAreWrittenInOrderBeforeTheCuttingData) {
  open_part(PartBuilder().plate(40, 30, 10).blindHole(15, 15, 5, 5));
  const auto lib = library({spotDrill(10), drill(5)});
  _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, top_level());

  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_THAT(
      nodes[0].writtenParameters,
      ElementsAre(Pair("cycleType", "'drilling'"), Pair("holeMode", "'selection-faces'"),
                  Pair("autoMergeHoleSegments", "true"),
                  Pair("bottomHeight_mode", "'from hole top'"),
                  Pair("bottomHeight_offset", "-1.0 mm"), Pair("holeFaces", _),
                  Pair("tool_spindleSpeed", "637.0"), Pair("tool_useFeedPerRevolution", "true"),
                  Pair("tool_feedPerRevolution", "0.15 mm")));
  // A one-segment hole is a through group, whatever its bottom.
  EXPECT_THAT(
      nodes[1].writtenParameters,
      ElementsAre(
          Pair("cycleType", "'deep-drilling'"), Pair("holeMode", "'selection-faces'"),
          Pair("autoMergeHoleSegments", "true"), Pair("bottomHeight_mode", "'from hole bottom'"),
          Pair("drillTipThroughBottom", "true"), Pair("breakThroughDepth", "0 mm"),
          Pair("holeFaces", _), Pair("tool_spindleSpeed", "1273.0"),
          Pair("tool_useFeedPerRevolution", "true"), Pair("tool_feedPerRevolution", "0.09 mm")));
}

TEST_F(DrillingOpsTest, FacesOfOneDiameterAndKindShareAnOperationAcrossHoles) {
  open_part(
      PartBuilder().plate(60, 30, 10).throughHole(15, 15, 6.6).counterbore(45, 15, 10, 4, 6.6));
  const auto records = holes();
  ASSERT_EQ(records.size(), 2u);
  const HoleRecord simple = hole_of(records, 6.6);
  const HoleRecord counterbore = hole_of(records, 10.0);
  const auto lib = library({spotDrill(10), drill(6.6), drill(10)});

  const auto ops = _helper_create_drilling_ops(records, setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Center Drill (Normal Holes)", "Drill \u23006.600 mm",
                                      "Drill \u230010.000 mm"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 3u);
  std::vector<std::string> both;
  for (const HoleRecord& record : records) {
    both.push_back(record.is_through_segments.back().face->entityToken());
  }
  EXPECT_EQ(nodes[1].faceTokens, both);
  EXPECT_EQ(written(nodes[1], "drillTipThroughBottom"), "true");
  EXPECT_EQ(nodes[2].faceTokens, tokens({counterbore.all_faces[0]}));
  EXPECT_EQ(written(nodes[2], "drillTipThroughBottom"), "false");
  EXPECT_EQ(simple.all_faces.size(), 1u);
}

TEST_F(DrillingOpsTest, DiametersAreGroupedAfterRoundingToSixDecimalsInCentimetres) {
  // 0.6800001 and 0.6800004 cm round alike; 0.6800006 cm does not.
  open_part(PartBuilder()
                .plate(80, 30, 10)
                .throughHole(15, 15, 6.800001)
                .throughHole(35, 15, 6.800004)
                .throughHole(55, 15, 6.800006));
  const auto lib = library({drill(6.8)});
  const auto ops = _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Drill \u23006.800 mm", "Drill \u23006.800 mm"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].faceTokens.size(), 2u);
  EXPECT_EQ(nodes[1].faceTokens.size(), 1u);
  EXPECT_THAT(messages(), IsEmpty());  // no spot drill in the library: left out silently
}

TEST_F(DrillingOpsTest, AMissingDrillIsReportedOnceAndItsGroupLeftOut) {
  open_part(PartBuilder()
                .plate(80, 30, 10)
                .throughHole(15, 15, 3.4)
                .throughHole(35, 15, 3.4)
                .throughHole(55, 15, 5));
  const auto lib = library({spotDrill(10), drill(5), drill(3.5)});
  const auto ops = _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Center Drill (Normal Holes)", "Drill \u23005.000 mm"));
  EXPECT_THAT(messages(), ElementsAre("Warning: No drill tool \u00F83.400 mm found in selected "
                                      "library. Skipping."));
}

TEST_F(DrillingOpsTest, AnEmptyHoleListAsksTheLibraryNothing) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6));
  const auto lib = library({spotDrill(10), drill(6)});
  const std::size_t queries = calls("ToolQuery.execute");
  const auto ops = _helper_create_drilling_ops({}, setup_, lib, material_, ui_, top_level());
  EXPECT_EQ(ops.count(), 0u);
  EXPECT_EQ(calls("ToolQuery.execute"), queries);
  EXPECT_TRUE(tree().empty());
}

TEST_F(DrillingOpsTest, OperationsTheHostDoesNotAddAreNotReturned) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6));
  const auto lib = library({spotDrill(10), drill(6)});
  host_.driver().refuseOperationAdds(1);
  const auto ops = _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, top_level());
  EXPECT_THAT(names(ops), ElementsAre("Drill \u23006.000 mm"));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(DrillingOpsTest, AFailureShowsTheHeadingAndReturnsNothingOfWhatWasAdded) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6));
  const auto lib = library({spotDrill(10), drill(6)});
  // A record whose segment list holds no face: the spot drilling is made before it fails.
  std::vector<HoleRecord> records = holes();
  records[0].is_through_segments[0].face = nullptr;

  const auto ops = _helper_create_drilling_ops(records, setup_, lib, material_, ui_, top_level());

  EXPECT_EQ(ops.count(), 0u);
  ASSERT_EQ(tree().size(), 1u);  // the spot drilling stays in the setup
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Normal Drill) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("_helper_create_drilling_ops"));
}

TEST_F(DrillingOpsTest, AFailingHostCallShowsTheHeadingAndReturnsAnEmptyCollection) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6));
  const auto lib = library({spotDrill(10), drill(6)});
  host_.driver().failHostCall("Operations.createInput");
  const auto ops = _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, top_level());
  EXPECT_EQ(ops.count(), 0u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Normal Drill) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("Operations.createInput"));
}

TEST_F(DrillingOpsTest, NoOperationsListToAddToIsAFailureNotACrash) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6));
  const auto lib = library({drill(6)});
  const auto ops = _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, nullptr);
  EXPECT_EQ(ops.count(), 0u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Normal Drill) Failed:\n"));
}

}  // namespace
}  // namespace vantor
