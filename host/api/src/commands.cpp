#include "host/api/core/commands.h"

#include <algorithm>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"

namespace host::core {

EventArgs::~EventArgs() = default;
CommandCreatedEventArgs::~CommandCreatedEventArgs() = default;
std::string CommandCreatedEventArgs::objectType() const {
  return "adsk::core::CommandCreatedEventArgs";
}
CommandEventArgs::~CommandEventArgs() = default;
std::string CommandEventArgs::objectType() const {
  return "adsk::core::CommandEventArgs";
}
InputChangedEventArgs::~InputChangedEventArgs() = default;
std::string InputChangedEventArgs::objectType() const {
  return "adsk::core::InputChangedEventArgs";
}

CommandCreatedEventHandler::~CommandCreatedEventHandler() = default;
CommandEventHandler::~CommandEventHandler() = default;
InputChangedEventHandler::~InputChangedEventHandler() = default;

Ptr<Command> Command::create(const Ptr<CommandDefinition>& definition) {
  Ptr<Command> command(new Command());
  command->definition_ = definition;
  command->inputs_ = std::make_shared<CommandInputs>(command);
  return command;
}

Command::~Command() = default;
std::string Command::objectType() const {
  return "adsk::core::Command";
}

void Command::okButtonText(const std::string& value) {
  hostCall("Command.okButtonText");
  okButtonText_ = value;
}

void Command::cancelButtonText(const std::string& value) {
  hostCall("Command.cancelButtonText");
  cancelButtonText_ = value;
}

void Command::isCancelButtonDisplayed(bool value) {
  hostCall("Command.isCancelButtonDisplayed");
  isCancelButtonDisplayed_ = value;
}

CommandDefinition::CommandDefinition(std::string id, std::string name, std::string tooltip,
                                     std::string resourceFolder,
                                     const std::weak_ptr<CommandDefinitions>& owner)
    : id_(std::move(id)),
      name_(std::move(name)),
      tooltip_(std::move(tooltip)),
      resourceFolder_(std::move(resourceFolder)),
      owner_(owner) {}
CommandDefinition::~CommandDefinition() = default;
std::string CommandDefinition::objectType() const {
  return "adsk::core::CommandDefinition";
}

bool CommandDefinition::deleteMe() {
  hostCall("CommandDefinition.deleteMe");
  if (!valid_) {
    return false;
  }
  valid_ = false;
  if (auto owner = owner_.lock()) {
    owner->remove(this);
  }
  return true;
}

CommandDefinitions::CommandDefinitions() = default;
CommandDefinitions::~CommandDefinitions() = default;

Ptr<CommandDefinition> CommandDefinitions::itemById(const std::string& id) const {
  hostCall("CommandDefinitions.itemById");
  const auto found =
      std::find_if(definitions_.begin(), definitions_.end(),
                   [&](const Ptr<CommandDefinition>& item) { return item->id() == id; });
  return found == definitions_.end() ? nullptr : *found;
}

Ptr<CommandDefinition> CommandDefinitions::addButtonDefinition(const std::string& id,
                                                               const std::string& name,
                                                               const std::string& tooltip,
                                                               const std::string& resourceFolder) {
  hostCall("CommandDefinitions.addButtonDefinition");
  const bool taken =
      std::any_of(definitions_.begin(), definitions_.end(),
                  [&](const Ptr<CommandDefinition>& item) { return item->id() == id; });
  if (taken) {
    throw HostError("A command definition with the id '" + id + "' already exists.",
                    "CommandDefinitions.addButtonDefinition");
  }
  auto definition =
      std::make_shared<CommandDefinition>(id, name, tooltip, resourceFolder, weak_from_this());
  definitions_.push_back(definition);
  return definition;
}

Ptr<CommandDefinition> CommandDefinitions::item(std::size_t index) const {
  return index < definitions_.size() ? definitions_[index] : nullptr;
}

bool CommandDefinitions::remove(const CommandDefinition* definition) {
  const auto found =
      std::find_if(definitions_.begin(), definitions_.end(),
                   [&](const Ptr<CommandDefinition>& item) { return item.get() == definition; });
  if (found == definitions_.end()) {
    return false;
  }
  definitions_.erase(found);
  return true;
}

}  // namespace host::core
