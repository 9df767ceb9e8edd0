// Drills of a hole's deepest segment put their tip through its bottom. Where the material under
// a blind hole's floor holds the tip, that stays; where the tip would break into another face
// of the part, it is stopped half a millimetre above that face.

#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace vantor {
namespace {

using host::occt::PartBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::OperationsTest;
using namespace vantor::testing;

const std::string kStopped = " - tip held 0.5 mm above the face below";

class DrillTipRoomTest : public OperationsTest {
 protected:
  // The drilling operations (not the spot drilling) the creator makes for the open part.
  std::vector<host::sim::OperationNode> drillings(const LibraryPtr& lib) {
    _helper_create_drilling_ops(holes(), setup_, lib, material_, ui_, top_level());
    std::vector<host::sim::OperationNode> result;
    for (const auto& node : tree()) {
      if (node.tool && node.tool->type == "drill") {
        result.push_back(node);
      }
    }
    return result;
  }
};

// A 118° drill of 8 mm has a 2.403 mm tip: it needs 2.903 mm of material under the floor.
TEST_F(DrillTipRoomTest, AnEightMillimetreBlindHoleKeepsItsTipWhereTheMaterialHoldsIt) {
  struct Case {
    std::string name;
    PartBuilder part;
    std::optional<std::string> stopped_offset;  // nothing: the tip goes through the floor
  };
  const std::vector<Case> cases = {
      {"thick plate", PartBuilder().plate(40, 30, 20).blindHole(20, 15, 8, 10), std::nullopt},
      {"3 mm under the floor", PartBuilder().plate(40, 30, 13).blindHole(20, 15, 8, 10),
       std::nullopt},
      {"through hole", PartBuilder().plate(40, 30, 10).throughHole(20, 15, 8), std::nullopt},
      {"floor 0.5 mm above a pocket",
       PartBuilder().plate(40, 30, 20).blindHole(20, 15, 8, 10).holeFromBelow(23, 15, 12, 9.5),
       "0.0 mm"},
      {"floor 0.5 mm above the far side", PartBuilder().plate(40, 30, 10).blindHole(20, 15, 8, 9.5),
       "0.0 mm"},
      {"floor 1.5 mm above the far side", PartBuilder().plate(40, 30, 10).blindHole(20, 15, 8, 8.5),
       "-1.0 mm"},
      {"floor 0.2 mm above the far side", PartBuilder().plate(40, 30, 10).blindHole(20, 15, 8, 9.8),
       "0.3 mm"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    open_part(test.part);
    const auto nodes = drillings(library({drill(8)}, "Drills.json"));
    ASSERT_EQ(nodes.size(), 1u);
    const auto& node = nodes[0];
    EXPECT_EQ(node.faceTokens.size(), 1u);
    if (!test.stopped_offset) {
      EXPECT_EQ(node.name, "Drill \u23008.000 mm");
      EXPECT_EQ(written(node, "drillTipThroughBottom"), "true");
      EXPECT_EQ(written(node, "bottomHeight_offset"), "");
    } else {
      EXPECT_EQ(node.name, "Drill \u23008.000 mm" + kStopped);
      EXPECT_EQ(written(node, "drillTipThroughBottom"), "false");
      EXPECT_EQ(written(node, "bottomHeight_offset"), *test.stopped_offset);
    }
    EXPECT_THAT(messages(), IsEmpty());
    host_.driver().clearRecords();
  }
}

// Holes of one diameter share their operation only with holes whose tip goes as deep.
TEST_F(DrillTipRoomTest, HolesWithRoomAndHolesWithoutGetAnOperationEach) {
  open_part(PartBuilder()
                .plate(80, 30, 10)
                .blindHole(10, 15, 8, 5)
                .blindHole(30, 15, 8, 9.5)
                .blindHole(50, 15, 8, 4)
                .throughHole(70, 15, 8));
  const auto nodes = drillings(library({drill(8)}, "Drills.json"));
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].name, "Drill \u23008.000 mm");
  EXPECT_EQ(nodes[0].faceTokens.size(), 3u);
  EXPECT_EQ(nodes[1].name, "Drill \u23008.000 mm" + kStopped);
  EXPECT_EQ(nodes[1].faceTokens.size(), 1u);
  EXPECT_EQ(written(nodes[1], "bottomHeight_offset"), "0.0 mm");
}

// The tap drill of a blind thread stops the same way: 1.5 mm under the floor, 0.5 mm of it
// kept, its tip goes 1 mm below the floor.
TEST_F(DrillTipRoomTest, ABlindThreadsTapDrillStopsToo) {
  open_part(PartBuilder().plate(40, 30, 10).blindHole(20, 15, 6.83, 8.5));
  const auto ops = _helper_create_tap_drills(holes(), setup_, library({drill(6.8)}, "Drills.json"),
                                             material_, ui_, top_level());
  EXPECT_THAT(names(ops), ElementsAre("Drill For M8x1.25" + kStopped));
  EXPECT_EQ(written(tree().at(0), "drillTipThroughBottom"), "false");
  EXPECT_EQ(written(tree().at(0), "bottomHeight_offset"), "-1.0 mm");
}

// 2.5 mm under the floor hold the 1.456 mm tip of a 140° drill and its margin, but not the
// 2.403 mm tip of a 118° one.
TEST_F(DrillTipRoomTest, TheDrillsPointAngleSetsHowMuchRoomItsTipNeeds) {
  open_part(PartBuilder().plate(40, 30, 10).blindHole(20, 15, 8, 7.5));
  ToolEntry flat_point = drill(8);
  flat_point.pointAngle = 140.0;
  EXPECT_EQ(drillings(library({flat_point}, "Flat.json")).at(0).name, "Drill \u23008.000 mm");
  host_.driver().clearRecords();
  const auto nodes = drillings(library({drill(8)}, "Pointed.json"));
  ASSERT_EQ(nodes.size(), 2u);  // the first run's operation stays in the setup
  EXPECT_EQ(nodes[1].name, "Drill \u23008.000 mm" + kStopped);
  EXPECT_EQ(written(nodes[1], "bottomHeight_offset"), "-2.0 mm");
}

}  // namespace
}  // namespace vantor
