// The driver in the open dialog: changing inputs as a person does, OK and Cancel.
#include <charconv>
#include <functional>

#include "addin_callback.h"
#include "dialog_inputs.h"
#include "host/sim/driver.h"
#include "host_state.h"

namespace host::sim {

namespace {

core::Ptr<core::Command> requireDialog(const HostState& state, const std::string& action) {
  if (!state.openCommand) {
    throw DriverError("Cannot " + action + ": no dialog is open.");
  }
  return state.openCommand;
}

// The input a person is about to change: it must exist and be visible, enabled and editable.
core::Ptr<core::CommandInput> changeableInput(const HostState& state, const std::string& action,
                                              const std::string& id) {
  const auto command = requireDialog(state, action + " '" + id + "'");
  const LocatedInput located = locateInput(command->commandInputs(), id);
  const std::string what =
      "Cannot " + action + " '" + id + "' in the dialog of '" + commandIdOf(*command) + "': ";
  if (!located.input) {
    throw DriverError(what + "there is no such input.");
  }
  if (!located.isShown) {
    throw DriverError(what + "it is hidden.");
  }
  if (!located.isEnabled) {
    throw DriverError(what + "it is disabled.");
  }
  if (located.input->isReadOnly()) {
    throw DriverError(what + "it is read-only.");
  }
  return located.input;
}

template <class Input>
core::Ptr<Input> inputAs(const core::Ptr<core::CommandInput>& input, const std::string& action,
                         const char* expected) {
  auto typed = std::dynamic_pointer_cast<Input>(input);
  if (!typed) {
    throw DriverError("Cannot " + action + " '" + input->id() + "': it is a " +
                      kindName(inputKind(*input)) + ", not " + expected + ".");
  }
  return typed;
}

// A person's change: made by the host (no add-in host call), then reported to the command's
// input-changed handlers before the driver returns, when it changed anything.
void applyChange(HostState& state, const core::Ptr<core::CommandInput>& input,
                 const std::function<bool()>& change) {
  bool changed = false;
  {
    OwnHostCalls own(state);
    changed = change();
  }
  if (!changed) {
    return;
  }
  const auto command = state.openCommand;
  callAddIn(state, "inputChanged of " + input->id(), [&] {
    command->inputChanged().fire(
        std::make_shared<core::InputChangedEventArgs>(input, input->parentInputs()));
  });
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// "12.5", "12.5 mm" (the input's own unit) or "12.5mm".
double parseValueText(const std::string& text, const core::ValueCommandInput& input) {
  const std::string clean = trimmed(text);
  double number = 0.0;
  const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), number);
  const std::string unit = trimmed(std::string(end, clean.data() + clean.size()));
  if (error != std::errc() || (!unit.empty() && unit != input.unitType())) {
    throw DriverError("Cannot type '" + text + "' into '" + input.id() + "': not a number in " +
                      (input.unitType().empty() ? std::string("no unit") : input.unitType()) + ".");
  }
  return number;
}

}  // namespace

bool Driver::hasOpenDialog() const {
  return state_->openCommand != nullptr;
}

DialogSnapshot Driver::dialog() const {
  const auto command = requireDialog(*state_, "look at the dialog");
  OwnHostCalls own(*state_);
  return snapshotDialog(*command);
}

core::Ptr<core::Command> Driver::openCommand() const {
  return state_->openCommand;
}

void Driver::tick(const std::string& id, bool checked) {
  const std::string action = checked ? "tick" : "untick";
  const auto input = changeableInput(*state_, action, id);
  const auto box = inputAs<core::BoolValueCommandInput>(input, action, "a check box");
  if (!box->isCheckBox()) {
    throw DriverError("Cannot " + action + " '" + id + "': it is a button, not a check box.");
  }
  applyChange(*state_, input, [&] {
    if (box->value() == checked) {
      return false;
    }
    box->value(checked);
    return true;
  });
}

void Driver::pick(const std::string& id, const std::string& itemName) {
  const auto input = changeableInput(*state_, "pick in", id);
  const auto dropDown = inputAs<core::DropDownCommandInput>(input, "pick in", "a drop-down");
  core::Ptr<core::ListItem> chosen;
  std::string offered;
  for (const auto& item : *dropDown->listItems()) {
    if (!chosen && item->name() == itemName) {
      chosen = item;
    }
    offered += (offered.empty() ? "\"" : ", \"") + item->name() + "\"";
  }
  if (!chosen) {
    throw DriverError("Cannot pick \"" + itemName + "\" in '" + id + "': it offers " +
                      (offered.empty() ? std::string("no items") : offered) + ".");
  }
  applyChange(*state_, input, [&] {
    if (chosen->isSelected()) {
      return false;
    }
    chosen->isSelected(true);
    return true;
  });
}

void Driver::type(const std::string& id, const std::string& text) {
  const auto input = changeableInput(*state_, "type into", id);
  if (auto stringInput = core::StringValueCommandInput::cast(input)) {
    applyChange(*state_, input, [&] {
      if (stringInput->value() == text) {
        return false;
      }
      stringInput->value(text);
      return true;
    });
  } else if (auto textBox = core::TextBoxCommandInput::cast(input)) {
    applyChange(*state_, input, [&] {
      if (textBox->text() == text) {
        return false;
      }
      textBox->text(text);
      return true;
    });
  } else if (auto valueInput = core::ValueCommandInput::cast(input)) {
    typeValue(id, parseValueText(text, *valueInput));
  } else {
    throw DriverError("Cannot type into '" + id + "': it is a " + kindName(inputKind(*input)) +
                      ".");
  }
}

void Driver::typeValue(const std::string& id, double number) {
  const auto input = changeableInput(*state_, "type a number into", id);
  const auto valueInput =
      inputAs<core::ValueCommandInput>(input, "type a number into", "a value input");
  applyChange(*state_, input, [&] {
    if (valueInput->value() == number) {
      return false;
    }
    valueInput->value(number);
    return true;
  });
}

void Driver::pressInput(const std::string& id) {
  const auto input = changeableInput(*state_, "press", id);
  const auto button = inputAs<core::BoolValueCommandInput>(input, "press", "a button");
  if (button->isCheckBox()) {
    throw DriverError("Cannot press '" + id + "': it is a check box; tick it instead.");
  }
  applyChange(*state_, input, [] { return true; });
}

bool Driver::pressOk() {
  const auto command = requireDialog(*state_, "press OK");
  const auto args = std::make_shared<core::CommandEventArgs>(command);
  const bool finished = callAddIn(*state_, "execute of " + commandIdOf(*command),
                                  [&] { command->execute().fire(args); });
  if (finished && !args->isValidResult()) {
    return false;
  }
  // The command may have been replaced meanwhile only by the host itself; close this one.
  if (state_->openCommand == command) {
    state_->openCommand.reset();
  }
  return true;
}

void Driver::pressCancel() {
  requireDialog(*state_, "press Cancel");
  state_->openCommand.reset();
}

}  // namespace host::sim
