// The dialog objects of the API are plain state; these tests pin the behaviour that add-ins
// rely on and that a person would see.
#include <gtest/gtest.h>

#include "host/api/adsk.h"
#include "host/api/core/host_call.h"

using namespace host::core;

namespace {

struct CountingHandler : CommandEventHandler {
  int calls = 0;
  void notify(const Ptr<CommandEventArgs>&) override { ++calls; }
};

Ptr<Command> newCommand(const Ptr<CommandDefinitions>& definitions) {
  return Command::create(definitions->addButtonDefinition("cmd", "Command", "Tooltip"));
}

}  // namespace

TEST(DropDown, SelectingAnItemDeselectsTheOthers) {
  DropDownCommandInput list("list", "List", DropDownStyles::TextListDropDownStyle);
  auto first = list.listItems()->add("first", true);
  auto second = list.listItems()->add("second", false);
  EXPECT_EQ(list.selectedItem(), first);

  second->isSelected(true);
  EXPECT_FALSE(first->isSelected());
  EXPECT_EQ(list.selectedItem(), second);
  EXPECT_EQ(second->index(), 1u);

  list.listItems()->clear();
  EXPECT_EQ(list.selectedItem(), nullptr);
  EXPECT_EQ(list.listItems()->item(0), nullptr);
}

TEST(CommandInputs, IdsAreUniquePerCollectionAndGroupsHaveTheirOwn) {
  auto definitions = std::make_shared<CommandDefinitions>();
  auto command = newCommand(definitions);
  auto inputs = command->commandInputs();

  auto group = inputs->addGroupCommandInput("group", "Group");
  auto nested = group->children()->addStringValueInput("name", "Name", "x");
  EXPECT_THROW(inputs->addStringValueInput("group", "Again"), HostError);

  // Top-level lookup does not look into groups.
  EXPECT_EQ(inputs->itemById("name"), nullptr);
  EXPECT_EQ(group->children()->itemById("name"), nested);
  EXPECT_EQ(nested->parentCommand(), command);
}

TEST(Events, HandlersAreCalledInOrderOnlyWhileTheAddInKeepsThem) {
  auto definitions = std::make_shared<CommandDefinitions>();
  auto command = newCommand(definitions);
  auto kept = std::make_shared<CountingHandler>();
  auto dropped = std::make_shared<CountingHandler>();
  command->execute().add(kept);
  command->execute().add(dropped);
  EXPECT_EQ(command->execute().liveHandlerCount(), 2u);

  dropped.reset();
  command->execute().fire(std::make_shared<CommandEventArgs>(command));
  EXPECT_EQ(kept->calls, 1);
  EXPECT_EQ(command->execute().liveHandlerCount(), 1u);
}

TEST(CommandDefinitions, DeleteRemovesTheDefinitionOnce) {
  auto definitions = std::make_shared<CommandDefinitions>();
  auto definition = definitions->addButtonDefinition("a", "A", "tip", "/res/a");
  EXPECT_THROW(definitions->addButtonDefinition("a", "A", "tip"), HostError);
  EXPECT_TRUE(definition->deleteMe());
  EXPECT_FALSE(definition->deleteMe());
  EXPECT_EQ(definitions->itemById("a"), nullptr);
  EXPECT_NE(definitions->addButtonDefinition("a", "A", "tip"), nullptr);
}

TEST(HostCallGuard, AChosenCallThrowsHostErrorNamingTheCall) {
  setHostCallGuard([](std::string_view call) {
    if (call == "ToolbarPanels.add") {
      throw HostError("refused", std::string(call));
    }
  });
  ToolbarPanels panels;
  try {
    panels.add("p", "Panel");
    ADD_FAILURE() << "expected a HostError";
  } catch (const HostError& error) {
    EXPECT_EQ(error.description(), "refused");
    EXPECT_EQ(error.where(), "ToolbarPanels.add");
  }
  setHostCallGuard(nullptr);
  EXPECT_NE(panels.add("p", "Panel"), nullptr);
}
