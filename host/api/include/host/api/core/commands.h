/*
 * Declares the command flow between add-in and host. A CommandDefinition lives in the
 * CommandDefinitions list and exposes a commandCreated event. The host makes a Command for it
 * through Command::create, and handlers learn of it from a CommandCreatedEventArgs. The Command
 * owns its CommandInputs and its execute and inputChanged events, whose handlers get
 * CommandEventArgs and InputChangedEventArgs. Back-links (command to definition, definition to its
 * list) are weak and the forward links are strong, so no ownership cycle forms. Events keep
 * handlers only weakly, so the add-in must hold its handler objects.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/api/core/base.h"
#include "host/api/core/command_inputs.h"
#include "host/api/core/events.h"

namespace host::core {

class Command;
class CommandDefinition;
class CommandDefinitions;

// Common root of the argument types; it adds nothing to Base and stays abstract, because
// objectType is left to each subclass.
class EventArgs : public Base {
 public:
  ~EventArgs() override;
};

class CommandCreatedEventArgs : public EventArgs {
 public:
  // The args hold a strong handle, so the command stays alive at least as long as a handler keeps
  // the args.
  explicit CommandCreatedEventArgs(Ptr<Command> command) : command_(std::move(command)) {}
  ~CommandCreatedEventArgs() override;
  std::string objectType() const override;
  Ptr<Command> command() const { return command_; }

 private:
  Ptr<Command> command_;
};

// Arguments of a command's execute event.
class CommandEventArgs : public EventArgs {
 public:
  explicit CommandEventArgs(Ptr<Command> command) : command_(std::move(command)) {}
  ~CommandEventArgs() override;
  std::string objectType() const override;
  Ptr<Command> command() const { return command_; }
  // Set false by a handler to refuse the result: the dialog then stays open.
  bool isValidResult() const { return isValidResult_; }
  void isValidResult(bool value) { isValidResult_ = value; }

 private:
  Ptr<Command> command_;
  // Starts true, so the result counts as valid unless some handler sets it false.
  bool isValidResult_ = true;
};

class InputChangedEventArgs : public EventArgs {
 public:
  InputChangedEventArgs(Ptr<CommandInput> input, Ptr<CommandInputs> inputs)
      : input_(std::move(input)), inputs_(std::move(inputs)) {}
  ~InputChangedEventArgs() override;
  std::string objectType() const override;
  // Null for any other Base, including the other argument types, since it is a
  // dynamic_pointer_cast.
  static Ptr<InputChangedEventArgs> cast(const Ptr<Base>& object) {
    return castTo<InputChangedEventArgs>(object);
  }
  // The input the person changed.
  Ptr<CommandInput> input() const { return input_; }
  // The collection that holds the changed input.
  Ptr<CommandInputs> inputs() const { return inputs_; }

 private:
  Ptr<CommandInput> input_;
  Ptr<CommandInputs> inputs_;
};

// Handler bases: the add-in derives from these and implements `notify`.
class CommandCreatedEventHandler {
 public:
  virtual ~CommandCreatedEventHandler();
  virtual void notify(const Ptr<CommandCreatedEventArgs>& args) = 0;
};

class CommandEventHandler {
 public:
  virtual ~CommandEventHandler();
  virtual void notify(const Ptr<CommandEventArgs>& args) = 0;
};

// Handlers reach events only as weak references, so a handler the add-in stops owning is silently
// skipped by fire.
class InputChangedEventHandler {
 public:
  virtual ~InputChangedEventHandler();
  virtual void notify(const Ptr<InputChangedEventArgs>& args) = 0;
};

using CommandCreatedEvent = Event<CommandCreatedEventHandler, CommandCreatedEventArgs>;
using CommandEvent = Event<CommandEventHandler, CommandEventArgs>;
using InputChangedEvent = Event<InputChangedEventHandler, InputChangedEventArgs>;

// One running command: the dialog the host opens when a button is pressed.
class Command : public Base, public std::enable_shared_from_this<Command> {
 public:
  // Host side: made by the host when the person presses the definition's button.
  static Ptr<Command> create(const Ptr<CommandDefinition>& definition);
  ~Command() override;
  std::string objectType() const override;

  Ptr<CommandInputs> commandInputs() const { return inputs_; }
  Ptr<CommandDefinition> parentCommandDefinition() const { return definition_.lock(); }
  CommandEvent& execute() { return execute_; }
  InputChangedEvent& inputChanged() { return inputChanged_; }

  const std::string& okButtonText() const { return okButtonText_; }
  void okButtonText(const std::string& value);
  const std::string& cancelButtonText() const { return cancelButtonText_; }
  void cancelButtonText(const std::string& value);
  bool isCancelButtonDisplayed() const { return isCancelButtonDisplayed_; }
  void isCancelButtonDisplayed(bool value);

 private:
  // Outside code cannot construct a Command, so create is the way in. That keeps every Command
  // inside a shared_ptr, which enable_shared_from_this requires before the command can hand out
  // weak handles to itself.
  Command() = default;
  // Weak, so a running command does not keep its definition alive; parentCommandDefinition returns
  // null once nothing else owns it.
  std::weak_ptr<CommandDefinition> definition_;
  // Owned here; the inputs hold the command only weakly through their constructor's weak_ptr, so
  // the pair forms no cycle.
  Ptr<CommandInputs> inputs_;
  CommandEvent execute_;
  InputChangedEvent inputChanged_;
  // Default button labels; the setters replace them.
  std::string okButtonText_ = "OK";
  std::string cancelButtonText_ = "Cancel";
  bool isCancelButtonDisplayed_ = true;
};

class CommandDefinition : public Base {
 public:
  CommandDefinition(std::string id, std::string name, std::string tooltip,
                    std::string resourceFolder, const std::weak_ptr<CommandDefinitions>& owner);
  ~CommandDefinition() override;
  std::string objectType() const override;

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& tooltip() const { return tooltip_; }
  const std::string& resourceFolder() const { return resourceFolder_; }
  CommandCreatedEvent& commandCreated() { return commandCreated_; }
  // Removes the definition from the host; false when it was already removed.
  bool deleteMe();
  bool isValid() const { return valid_; }

 private:
  std::string id_;
  std::string name_;
  std::string tooltip_;
  std::string resourceFolder_;
  // Weak because the CommandDefinitions list owns its definitions strongly through definitions_.
  std::weak_ptr<CommandDefinitions> owner_;
  CommandCreatedEvent commandCreated_;
  bool valid_ = true;
};

// Derives from enable_shared_from_this so it can give each new definition a weak handle to itself
// as owner, which the definition's constructor takes.
class CommandDefinitions : public std::enable_shared_from_this<CommandDefinitions> {
 public:
  CommandDefinitions();
  ~CommandDefinitions();
  // The definition with this id, or null.
  Ptr<CommandDefinition> itemById(const std::string& id) const;
  // A button definition; fails with HostError when the id is taken.
  Ptr<CommandDefinition> addButtonDefinition(const std::string& id, const std::string& name,
                                             const std::string& tooltip,
                                             const std::string& resourceFolder = "");
  std::size_t count() const { return definitions_.size(); }
  Ptr<CommandDefinition> item(std::size_t index) const;

 private:
  // CommandDefinition is a friend so that its deleteMe can reach the private remove. Remove finds
  // the entry by object address and reports through its bool whether one was found.
  friend class CommandDefinition;
  bool remove(const CommandDefinition* definition);
  std::vector<Ptr<CommandDefinition>> definitions_;
};

}  // namespace host::core
