// Operations and folders of a setup as the add-in creates and walks them, the parameters the
// host brings in as others change, the faults a test can arrange, and the driver's tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cam_fixture.h"

namespace host::cam::testing_support {
namespace {

using sim::HostCallFailure;
using sim::OperationNode;

std::vector<std::pair<std::string, std::string>> namesAndStrategies(const Ptr<Operations>& list) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& item : *list) {
    items.emplace_back(item->name(), item->strategy());
  }
  return items;
}

Ptr<OperationBase> addFolder(const Ptr<Operations>& list, const std::string& name) {
  auto folderInput = list->createInput("folder");
  folderInput->displayName(name);
  return list->add(folderInput);
}

TEST_F(CamTest, FoldersHoldTheirOwnOperationsInOrder) {
  const auto setupOps = operations();
  EXPECT_EQ(setupOps->count(), 0u);
  const auto drilling = CAMFolder::cast(addFolder(setupOps, "Drilling"));
  ASSERT_NE(drilling, nullptr);
  EXPECT_EQ(drilling->strategy(), "folder");

  // Inputs come from the setup's list and go into the folder's.
  const auto tool = makeTool({"6.8 drill", "drill", 0.68});
  const auto first = drilling->operations()->add(input("drill", tool, {face(6.8)}, "Drill A"));
  const auto second = drilling->operations()->add(input("drill", tool, {face(5.0)}, "Drill B"));
  ASSERT_NE(Operation::cast(first), nullptr);
  EXPECT_EQ(Operation::cast(first)->tool(), tool);
  setupOps->add(input("bore", nullptr, {face(11.0)}, "Bore"));
  addFolder(setupOps, "Drilling");

  EXPECT_EQ(namesAndStrategies(setupOps),
            (std::vector<std::pair<std::string, std::string>>{
                {"Drilling", "folder"}, {"Bore", "bore"}, {"Drilling", "folder"}}));
  EXPECT_EQ(namesAndStrategies(drilling->operations()),
            (std::vector<std::pair<std::string, std::string>>{{"Drill A", "drill"},
                                                              {"Drill B", "drill"}}));
  EXPECT_EQ(setupOps->item(3), nullptr);
  // The setup hands out the same list each time: what was added stays.
  EXPECT_EQ(setup_->operations()->count(), 3u);
}

// A deleted operation leaves its list, a deleted folder takes its operations along, and neither
// is in a list to delete from again; the browser's tree shows what is left.
TEST_F(CamTest, DeletedOperationsAndFoldersLeaveTheSetup) {
  const auto setupOps = operations();
  const auto drilling = CAMFolder::cast(addFolder(setupOps, "Drilling"));
  const auto tool = makeTool({"6.8 drill", "drill", 0.68});
  const auto drillA = drilling->operations()->add(input("drill", tool, {face(6.8)}, "Drill A"));
  drilling->operations()->add(input("drill", tool, {face(5.0)}, "Drill B"));
  const auto bore = setupOps->add(input("bore", nullptr, {face(11.0)}, "Bore"));

  EXPECT_TRUE(drillA->deleteMe());
  EXPECT_FALSE(drillA->deleteMe());
  EXPECT_EQ(namesAndStrategies(drilling->operations()),
            (std::vector<std::pair<std::string, std::string>>{{"Drill B", "drill"}}));
  EXPECT_TRUE(drilling->deleteMe());
  EXPECT_EQ(namesAndStrategies(setupOps),
            (std::vector<std::pair<std::string, std::string>>{{"Bore", "bore"}}));

  const auto tree = driver().operationTree();
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].name, "Bore");
  EXPECT_TRUE(bore->deleteMe());
  EXPECT_TRUE(driver().operationTree().empty());
}

TEST_F(CamTest, AnOperationWithoutNameGetsTheHostsName) {
  const auto setupOps = operations();
  EXPECT_EQ(setupOps->add(setupOps->createInput("drill"))->name(), "Drill1");
  EXPECT_EQ(setupOps->add(setupOps->createInput("drill"))->name(), "Drill2");
  EXPECT_EQ(setupOps->add(setupOps->createInput("bore"))->name(), "Bore1");
}

TEST_F(CamTest, AnAddedOperationIsIndependentOfItsInput) {
  const auto setupOps = operations();
  auto made = setupOps->createInput("drill");
  parameter(made, "cycleType")->expression("'deep-drilling'");
  const auto op = setupOps->add(made);
  parameter(made, "cycleType")->expression("'reaming'");
  EXPECT_EQ(parameter(op, "cycleType")->expression(), "'deep-drilling'");
}

TEST_F(CamTest, UnknownStrategiesAndForeignInputsAreRefused) {
  const auto setupOps = operations();
  try {
    setupOps->createInput("pocket2d");
    FAIL() << "accepted";
  } catch (const core::HostError& error) {
    EXPECT_NE(error.description().find("'pocket2d'"), std::string::npos);
    EXPECT_EQ(error.where(), "Operations.createInput");
  }
  EXPECT_THROW(setupOps->add(nullptr), core::HostError);
  EXPECT_EQ(setupOps->count(), 0u);
}

TEST_F(CamTest, ChosenHostCallsFailAndAddsCanGiveNothing) {
  const auto setupOps = operations();
  driver().failHostCall("Operations.add", HostCallFailure::Once);
  EXPECT_THROW(setupOps->add(setupOps->createInput("drill")), core::HostError);
  EXPECT_NE(setupOps->add(setupOps->createInput("drill")), nullptr);
  EXPECT_EQ(driver().hostCallCount("Operations.add"), 2u);

  driver().failHostCall("Operations.createInput", HostCallFailure::Once);
  EXPECT_THROW(setupOps->createInput("drill"), core::HostError);
  driver().failHostCall("CAMParameters.itemByName", HostCallFailure::Once);
  auto made = setupOps->createInput("drill");
  EXPECT_THROW(parameter(made, "cycleType"), core::HostError);
  driver().failHostCall("CAMParameter.expression", HostCallFailure::Once);
  EXPECT_THROW(parameter(made, "cycleType")->expression("'reaming'"), core::HostError);
  EXPECT_EQ(parameter(made, "cycleType")->expression(), "'drilling'");
  driver().failHostCall("OperationInput.tool", HostCallFailure::Once);
  EXPECT_THROW(made->tool(nullptr), core::HostError);

  driver().refuseOperationAdds(1);
  EXPECT_EQ(addFolder(setupOps, "Tapping H6"), nullptr);
  EXPECT_NE(addFolder(setupOps, "Tapping H6"), nullptr);
  EXPECT_EQ(setupOps->count(), 2u);
}

TEST_F(CamTest, StockToLeaveComesInOnlyAfterTheSwitchAndTheEventPump) {
  auto made = operations()->createInput("bore");
  EXPECT_EQ(parameter(made, "stockToLeave"), nullptr);
  parameter(made, "useStockToLeave")->expression("true");
  EXPECT_EQ(parameter(made, "stockToLeave"), nullptr);
  core::doEvents();
  const auto stock = parameter(made, "stockToLeave");
  ASSERT_NE(stock, nullptr);
  stock->expression("0.2 mm");
  EXPECT_DOUBLE_EQ(FloatParameterValue::cast(stock->value())->value(), 0.02);

  // Switched off again, it leaves with the next pump.
  parameter(made, "useStockToLeave")->expression("false");
  EXPECT_NE(parameter(made, "stockToLeave"), nullptr);
  core::doEvents();
  EXPECT_EQ(parameter(made, "stockToLeave"), nullptr);
}

TEST_F(CamTest, AddingAnInputBringsItsDependentParametersInAtOnce) {
  auto bore = operations()->createInput("bore");
  parameter(bore, "useStockToLeave")->expression("true");
  EXPECT_NE(parameter(operations()->add(bore), "stockToLeave"), nullptr);
  EXPECT_EQ(parameter(bore, "stockToLeave"), nullptr);
}

TEST_F(CamTest, TappingCyclesOfferTheThreadPitch) {
  auto made = operations()->createInput("drill");
  EXPECT_EQ(parameter(made, "threadPitch"), nullptr);
  parameter(made, "cycleType")->expression("'right-tapping'");
  // The tapping creator writes the pitch on the added operation, with no pump in between.
  const auto tap = operations()->add(made);
  const auto pitch = parameter(tap, "threadPitch");
  ASSERT_NE(pitch, nullptr);
  pitch->expression("0.06999999999999999 cm");
  EXPECT_EQ(FloatParameterValue::cast(pitch->value())->value(), 0.06999999999999999);

  // On an input the pitch follows the cycle with the event pump.
  parameter(made, "cycleType")->expression("'left-tapping'");
  core::doEvents();
  EXPECT_NE(parameter(made, "threadPitch"), nullptr);
  parameter(made, "cycleType")->expression("'deep-drilling'");
  core::doEvents();
  EXPECT_EQ(parameter(made, "threadPitch"), nullptr);
  // A thread milling operation always has one.
  EXPECT_NE(parameter(operations()->createInput("thread"), "threadPitch"), nullptr);
}

TEST_F(CamTest, ParametersCountOnlyWhatIsOffered) {
  auto made = operations()->createInput("bore");
  const auto parameters = made->parameters();
  const std::size_t before = parameters->count();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < parameters->count(); ++i) {
    names.push_back(parameters->item(i)->name());
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "stockToLeave"), 0);
  EXPECT_EQ(parameters->item(before), nullptr);
  parameter(made, "useStockToLeave")->expression("true");
  core::doEvents();
  EXPECT_EQ(parameters->count(), before + 1);
}

TEST_F(CamTest, TheTreeShowsFoldersOperationsToolsWrittenParametersAndFaces) {
  const auto setupOps = operations();
  const auto folder = CAMFolder::cast(addFolder(setupOps, "Drilling"));
  auto made = input("drill", makeTool({"Drill 6.8", "drill", 0.68, 7}), {face(6.8), face(5.0)},
                    "Drill ⌀6.800 mm");
  parameter(made, "cycleType")->expression("'drilling'");
  parameter(made, "bottomHeight_offset")->expression("-1.0 mm");
  parameter(made, "cycleType")->expression("'deep-drilling'");
  folder->operations()->add(made);
  setupOps->add(setupOps->createInput("bore"));

  const std::vector<OperationNode> tree = driver().operationTree();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].name, "Drilling");
  EXPECT_EQ(tree[0].strategy, "folder");
  ASSERT_EQ(tree[0].children.size(), 1u);
  const OperationNode& drill = tree[0].children[0];
  EXPECT_EQ(drill.name, "Drill ⌀6.800 mm");
  ASSERT_TRUE(drill.tool);
  EXPECT_EQ(drill.tool->number, 7);
  EXPECT_EQ(drill.tool->type, "drill");
  EXPECT_EQ(drill.tool->name, "Drill 6.8");
  EXPECT_DOUBLE_EQ(*drill.tool->diameterMm, 6.8);
  // First-written order; a second write changes the text, not the place.
  EXPECT_EQ(drill.writtenParameters,
            (std::vector<std::pair<std::string, std::string>>{{"holeFaces", "2 faces"},
                                                              {"cycleType", "'deep-drilling'"},
                                                              {"bottomHeight_offset", "-1.0 mm"}}));
  EXPECT_EQ(drill.faceTokens,
            (std::vector<std::string>{face(6.8)->entityToken(), face(5.0)->entityToken()}));
  const auto spindle =
      std::find_if(drill.allParameters.begin(), drill.allParameters.end(),
                   [](const auto& entry) { return entry.first == "tool_spindleSpeed"; });
  ASSERT_NE(spindle, drill.allParameters.end());
  EXPECT_EQ(spindle->second, "5000 rpm");
  EXPECT_EQ(drill.generationState, "");
  EXPECT_EQ(tree[1].strategy, "bore");
  EXPECT_FALSE(tree[1].tool);

  // Reading the tree is the host's own business: the add-in's call counts stay as they were.
  const std::size_t calls = driver().hostCallCount("CAMParameters.itemByName");
  driver().operationTree();
  EXPECT_EQ(driver().hostCallCount("CAMParameters.itemByName"), calls);

  const std::vector<std::string> lines = sim::describe(tree);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "folder \"Drilling\"");
  EXPECT_EQ(lines[1], "  drill \"Drill ⌀6.800 mm\" [tool T7 drill \"Drill 6.8\" ø6.800 mm]");
  EXPECT_EQ(lines[2], "      holeFaces = 2 faces");
  EXPECT_EQ(lines.back(), "bore \"Bore1\" [no tool]");
}

TEST_F(CamTest, TheTreeOfAnotherSetupOrOfNone) {
  auto second = host_.activeDocument()->addSetup("Setup2", {body_});
  second->operations()->add(second->operations()->createInput("thread"));
  EXPECT_TRUE(driver().operationTree().empty());
  EXPECT_EQ(driver().operationTree("Setup2").size(), 1u);
  EXPECT_TRUE(driver().operationTree("Setup9").empty());
}

}  // namespace
}  // namespace host::cam::testing_support
