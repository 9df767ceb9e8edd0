#include <stdexcept>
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

class OperationFoldersTest : public OperationsTest {
 protected:
  void SetUp() override { open_part(PartBuilder().plate(40, 30, 10).throughHole(10, 10, 6)); }

  std::vector<std::string> top_level_items() {
    std::vector<std::string> items;
    for (const auto& node : tree()) {
      items.push_back(node.strategy + " " + node.name);
    }
    return items;
  }
  // Adds an item of a strategy with that name to the setup's top level, as a person would.
  void add_item(const std::string& strategy, const std::string& name) {
    const auto input = top_level()->createInput(strategy);
    input->displayName(name);
    ASSERT_TRUE(top_level()->add(input));
  }
  // What a creator does with the collection it is given.
  static void add_operation(const OperationsPtr& ops, const std::string& name) {
    const auto input = ops->createInput("drill");
    input->displayName(name);
    ASSERT_TRUE(ops->add(input));
  }
};

TEST_F(OperationFoldersTest, SafeNamesAreCreatedOnceAndFoundAgain) {
  for (const std::string name : {"Tapping (H6)", "A:B", "Chamfer 90\u00B0", "Thread Cutting"}) {
    const OperationsPtr first = _get_folder_ops_list(setup_, name);
    add_operation(first, "Op in " + name);
    const OperationsPtr again = _get_folder_ops_list(setup_, name);
    EXPECT_EQ(again->count(), 1u) << name;
  }
  EXPECT_THAT(top_level_items(), ElementsAre("folder Tapping H6", "folder A-B", "folder Chamfer 90",
                                             "folder Thread Cutting"));
  EXPECT_EQ(tree()[0].children.at(0).name, "Op in Tapping (H6)");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OperationFoldersTest, OnlyFoldersOfExactlyThatNameCount) {
  add_item("drill", "Drilling");    // an operation bearing the name is no folder
  add_item("folder", "drilling");   // names are compared with their letter case
  add_item("folder", "Drilling ");  // and without trimming
  const OperationsPtr ops = _get_folder_ops_list(setup_, "Drilling");
  add_operation(ops, "Spot");
  EXPECT_THAT(top_level_items(), ElementsAre("drill Drilling", "folder drilling",
                                             "folder Drilling ", "folder Drilling"));
  EXPECT_THAT(tree()[3].children.size(), 1u);
}

TEST_F(OperationFoldersTest, TheFirstOfTwoFoldersOfTheNameIsUsed) {
  add_item("folder", "Bore Milling");
  add_item("folder", "Bore Milling");
  add_operation(_get_folder_ops_list(setup_, "Bore Milling"), "Roughing");
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].children.size(), 1u);
  EXPECT_TRUE(nodes[1].children.empty());
}

TEST_F(OperationFoldersTest, AFolderTheHostDoesNotAddLeavesOperationsAtTheTopLevel) {
  host_.driver().refuseOperationAdds(1);
  const OperationsPtr ops = _get_folder_ops_list(setup_, "Drilling");
  add_operation(ops, "Spot");
  EXPECT_THAT(top_level_items(), ElementsAre("drill Spot"));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OperationFoldersTest, AFailureIsShownWithTheNameAsPassedAndGivesTheTopLevel) {
  host_.driver().failHostCall("Operations.createInput", host::sim::HostCallFailure::Once);
  const OperationsPtr ops = _get_folder_ops_list(setup_, "Tapping (H6)");
  add_operation(ops, "Tap M6x1.0");
  EXPECT_THAT(top_level_items(), ElementsAre("drill Tap M6x1.0"));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(
      messages()[0],
      StartsWith("CRITICAL ERROR: Failed to create folder (as operation):\nTapping (H6)\n\n"));
  EXPECT_THAT(messages()[0], HasSubstr("Operations.createInput"));
  EXPECT_THAT(messages()[0], HasSubstr("_get_folder_ops_list"));
}

TEST_F(OperationFoldersTest, WithoutASetupTheFailureGoesToTheCaller) {
  EXPECT_THROW(_get_folder_ops_list(nullptr, "Drilling"), std::invalid_argument);
  EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace vantor
