// Cutting data written into real operation inputs of the simulated host, for tools of real
// libraries.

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
using testing_support::named;
using testing_support::OperationsTest;
using namespace vantor::testing;

class CuttingDataTest : public OperationsTest {
 protected:
  void SetUp() override { open_part(PartBuilder().plate(40, 30, 10).throughHole(15, 15, 6)); }

  // Applies cutting data for the library's only tool to a new input of `strategy`, adds the
  // operation and returns the parameters written, in order.
  std::vector<std::pair<std::string, std::string>> apply(const ToolEntry& tool,
                                                         const std::string& strategy,
                                                         const std::string& kind,
                                                         const MaterialRecord& material) {
    const auto lib = library({tool});
    const auto opIn = top_level()->createInput(strategy);
    opIn->tool(lib->item(0));
    _apply_feeds_and_speeds(opIn, lib->item(0), material, kind, ui_);
    top_level()->add(opIn);
    return tree().back().writtenParameters;
  }
};

TEST_F(CuttingDataTest, DrillingWritesSpindleSpeedAndFeedPerRevolution) {
  EXPECT_THAT(
      apply(drill(6), "drill", "Drilling",
            MaterialRecord::parse(R"({"Drilling": {"Vc": 20, "fn_tiers": [[6, 0.09]]}})")),
      ElementsAre(Pair("tool_spindleSpeed", "1061.0"), Pair("tool_useFeedPerRevolution", "true"),
                  Pair("tool_feedPerRevolution", "0.09 mm")));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(CuttingDataTest, MillingWritesCuttingFeedAndAThirdOfItForPlunging) {
  EXPECT_THAT(
      apply(named(flatEndMill(10), "EM10").withFlutes(2), "bore", "Milling",
            MaterialRecord::parse(R"({"Milling": {"Vc": 150, "fz": 0.08}})")),
      ElementsAre(Pair("tool_spindleSpeed", "4775.0"), Pair("tool_feedCutting", "764.0 mm/min"),
                  Pair("tool_feedPlunge", "254.66666666666666 mm/min")));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(CuttingDataTest, ToolsWithoutAUsableFluteCountAreFedAsTwoFluteTools) {
  const auto material = MaterialRecord::parse(R"({"Milling": {"Vc": 150, "fz": 0.08}})");
  ToolEntry no_flutes = named(flatEndMill(10), "EM no flutes");
  no_flutes.flutes.reset();
  EXPECT_THAT(apply(named(flatEndMill(10), "EM0").withFlutes(0), "bore", "Milling", material),
              ::testing::Contains(Pair("tool_feedCutting", "764.0 mm/min")));
  EXPECT_THAT(apply(no_flutes, "thread", "Milling", material),
              ::testing::Contains(Pair("tool_feedCutting", "764.0 mm/min")));
  EXPECT_THAT(messages(),
              ElementsAre("Warning: Tool 'EM0' has 0 flutes.\nDefaulting to 2 flutes.",
                          "Warning: Could not find 'tool_numberOfFlutes' parameter for tool 'EM "
                          "no flutes'.\nDefaulting to 2 flutes."));
}

TEST_F(CuttingDataTest, TappingWritesOnlyTheSpindleSpeed) {
  EXPECT_THAT(apply(tapRightHand(6, 1.0), "drill", "Tapping", material_),
              ElementsAre(Pair("tool_spindleSpeed", "531.0")));
}

TEST_F(CuttingDataTest, AMissingToolDiameterIsReportedAndNothingWritten) {
  ToolEntry no_diameter = named(drill(6), "Drill without size");
  no_diameter.diameter.reset();
  EXPECT_THAT(apply(no_diameter, "drill", "Drilling", material_), IsEmpty());
  EXPECT_THAT(messages(), ElementsAre("Error: Tool 'Drill without size' is missing "
                                      "'tool_diameter' parameter."));
}

TEST_F(CuttingDataTest, AnExpressionTheHostRejectsIsReportedAndTheCallerGoesOn) {
  host_.driver().failHostCall("CAMParameter.expression", host::sim::HostCallFailure::Once);
  EXPECT_THAT(apply(drill(6), "drill", "Drilling", material_), IsEmpty());
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Apply Feeds/Speeds) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("CAMParameter.expression"));
}

}  // namespace
}  // namespace vantor
