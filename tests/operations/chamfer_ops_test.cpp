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
using testing_support::named;
using testing_support::OperationsTest;
using namespace vantor::testing;

class ChamferOpsTest : public OperationsTest {
 protected:
  // The first tool of the library (the spot drill the run looks up for chamfers).
  Ptr<host::cam::Tool> first_tool(const LibraryPtr& lib) { return lib->item(0); }
};

TEST_F(ChamferOpsTest, TopFacesNoWiderThanTheSpotDrillShareOneOperation) {
  open_part(PartBuilder()
                .plate(90, 30, 10)
                .throughHole(15, 15, 10)
                .throughHole(40, 15, 6.8)
                .counterbore(70, 15, 12, 4, 6.6));
  const auto records = holes();
  ASSERT_EQ(records.size(), 3u);
  const auto lib = library({spotDrill(10)});

  const auto ops =
      _helper_create_chamfer_ops(records, first_tool(lib), setup_, material_, ui_, top_level());

  EXPECT_THAT(names(ops), ElementsAre("Chamfer (G82) \u00F810.00 mm"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 1u);
  std::vector<std::string> expected;
  for (const HoleRecord& record : records) {
    if (record.actual_diameters_cm.front() <= 1.0) {
      expected.push_back(record.all_faces.front()->entityToken());
    }
  }
  EXPECT_EQ(expected.size(), 2u);
  EXPECT_EQ(nodes[0].faceTokens, expected);
  EXPECT_THAT(
      nodes[0].writtenParameters,
      ElementsAre(Pair("cycleType", "'counter-boring'"), Pair("dwellingPeriod", "2 s"),
                  Pair("holeMode", "'selection-faces'"), Pair("holeFaces", _),
                  Pair("bottomHeight_mode", "'to chamfer width'"), Pair("toChamferWidth", "0.1 mm"),
                  Pair("topHeight_mode", "'from hole top'"), Pair("topHeight_offset", "0 mm"),
                  Pair("tool_spindleSpeed", "637.0"), Pair("tool_useFeedPerRevolution", "true"),
                  Pair("tool_feedPerRevolution", "0.15 mm")));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ChamferOpsTest, TopDiametersAreComparedAfterRoundingToSixDecimalsInMillimetres) {
  open_part(PartBuilder()
                .plate(60, 30, 10)
                .throughHole(15, 15, 10.0000004)  // 10.0 after rounding: chamfered
                .throughHole(45, 15, 10.00001));  // beyond the 1e-06 mm allowance
  const auto records = holes();
  ASSERT_EQ(records.size(), 2u);
  const auto lib = library({spotDrill(10)});

  _helper_create_chamfer_ops(records, first_tool(lib), setup_, material_, ui_, top_level());

  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].faceTokens, tokens({hole_of(records, 10.0).all_faces.front()}));
}

TEST_F(ChamferOpsTest, NoToolOrNoHoleSmallEnoughGivesNothingSilently) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 8));
  const auto lib = library({spotDrill(6)});
  EXPECT_EQ(
      _helper_create_chamfer_ops(holes(), nullptr, setup_, material_, ui_, top_level()).count(),
      0u);
  EXPECT_EQ(
      _helper_create_chamfer_ops(holes(), first_tool(lib), setup_, material_, ui_, top_level())
          .count(),
      0u);
  EXPECT_TRUE(tree().empty());
  EXPECT_EQ(calls("ToolQuery.execute"), 0u);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ChamferOpsTest, ASpotDrillWithoutDiameterIsNamedInTheError) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 8));
  ToolEntry nameless = named(spotDrill(10), "Spot without size");
  nameless.diameter.reset();
  const auto lib = library({nameless});

  const auto ops =
      _helper_create_chamfer_ops(holes(), first_tool(lib), setup_, material_, ui_, top_level());

  EXPECT_EQ(ops.count(), 0u);
  EXPECT_THAT(messages(), ElementsAre("Error: Could not read tool_diameter from Chamfer tool "
                                      "'Spot without size'."));
}

TEST_F(ChamferOpsTest, AFailureShowsTheHeadingAndReturnsAnEmptyCollection) {
  open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 8));
  const auto lib = library({spotDrill(10)});
  host_.driver().failHostCall("Operations.add");

  const auto ops =
      _helper_create_chamfer_ops(holes(), first_tool(lib), setup_, material_, ui_, top_level());

  EXPECT_EQ(ops.count(), 0u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Chamfer) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("Operations.add"));
}

}  // namespace
}  // namespace vantor
