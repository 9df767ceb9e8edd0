#include "dialog_inputs.h"

#include "host/sim/driver.h"

namespace host::sim {

namespace {

LocatedInput locateIn(const core::CommandInputs& inputs, const std::string& id, bool shown,
                      bool enabled) {
  for (const auto& input : inputs) {
    const bool inputShown = shown && input->isVisible();
    const bool inputEnabled = enabled && input->isEnabled();
    if (input->id() == id) {
      return {input, inputShown, inputEnabled};
    }
    if (auto group = core::GroupCommandInput::cast(input)) {
      auto found = locateIn(*group->children(), id, inputShown, inputEnabled);
      if (found.input) {
        return found;
      }
    }
  }
  return {};
}

void describeValue(const core::CommandInput& input, InputSnapshot& snapshot) {
  if (auto* image = dynamic_cast<const core::ImageCommandInput*>(&input)) {
    snapshot.value = image->imageFile();
  } else if (auto* dropDown = dynamic_cast<const core::DropDownCommandInput*>(&input)) {
    for (const auto& item : *dropDown->listItems()) {
      snapshot.items.push_back(item->name());
    }
    if (auto selected = dropDown->selectedItem()) {
      snapshot.selectedItem = selected->name();
      snapshot.value = selected->name();
    }
  } else if (auto* boolean = dynamic_cast<const core::BoolValueCommandInput*>(&input)) {
    snapshot.value = boolean->value() ? "true" : "false";
  } else if (auto* text = dynamic_cast<const core::StringValueCommandInput*>(&input)) {
    snapshot.value = text->value();
  } else if (auto* number = dynamic_cast<const core::ValueCommandInput*>(&input)) {
    snapshot.value = number->expression();
    snapshot.number = number->value();
  } else if (auto* textBox = dynamic_cast<const core::TextBoxCommandInput*>(&input)) {
    snapshot.value = textBox->text();
    snapshot.numRows = textBox->numRows();
  } else if (auto* group = dynamic_cast<const core::GroupCommandInput*>(&input)) {
    snapshot.isExpanded = group->isExpanded();
  }
}

std::vector<InputSnapshot> snapshotInputs(const core::CommandInputs& inputs, bool shown) {
  std::vector<InputSnapshot> snapshots;
  for (const auto& input : inputs) {
    InputSnapshot snapshot;
    snapshot.id = input->id();
    snapshot.kind = inputKind(*input);
    snapshot.label = input->name();
    snapshot.isVisible = input->isVisible();
    snapshot.isEnabled = input->isEnabled();
    snapshot.isReadOnly = input->isReadOnly();
    snapshot.isShown = shown && input->isVisible();
    describeValue(*input, snapshot);
    if (auto group = core::GroupCommandInput::cast(input)) {
      snapshot.children = snapshotInputs(*group->children(), snapshot.isShown);
    }
    snapshots.push_back(std::move(snapshot));
  }
  return snapshots;
}

const InputSnapshot* findIn(const std::vector<InputSnapshot>& inputs, const std::string& id) {
  for (const auto& input : inputs) {
    if (input.id == id) {
      return &input;
    }
    if (const auto* child = findIn(input.children, id)) {
      return child;
    }
  }
  return nullptr;
}

void collectIds(const std::vector<InputSnapshot>& inputs, bool onlyShown,
                std::vector<std::string>& ids) {
  for (const auto& input : inputs) {
    if (!onlyShown || input.isShown) {
      ids.push_back(input.id);
    }
    collectIds(input.children, onlyShown, ids);
  }
}

}  // namespace

std::string kindName(InputKind kind) {
  switch (kind) {
    case InputKind::Image:
      return "image";
    case InputKind::DropDown:
      return "dropDown";
    case InputKind::CheckBox:
      return "checkBox";
    case InputKind::Button:
      return "button";
    case InputKind::Text:
      return "text";
    case InputKind::Value:
      return "value";
    case InputKind::TextBox:
      return "textBox";
    case InputKind::Group:
      return "group";
  }
  return "?";
}

InputKind inputKind(const core::CommandInput& input) {
  if (dynamic_cast<const core::ImageCommandInput*>(&input)) {
    return InputKind::Image;
  }
  if (dynamic_cast<const core::DropDownCommandInput*>(&input)) {
    return InputKind::DropDown;
  }
  if (auto* boolean = dynamic_cast<const core::BoolValueCommandInput*>(&input)) {
    return boolean->isCheckBox() ? InputKind::CheckBox : InputKind::Button;
  }
  if (dynamic_cast<const core::ValueCommandInput*>(&input)) {
    return InputKind::Value;
  }
  if (dynamic_cast<const core::TextBoxCommandInput*>(&input)) {
    return InputKind::TextBox;
  }
  if (dynamic_cast<const core::GroupCommandInput*>(&input)) {
    return InputKind::Group;
  }
  return InputKind::Text;
}

LocatedInput locateInput(const core::Ptr<core::CommandInputs>& inputs, const std::string& id) {
  return inputs ? locateIn(*inputs, id, true, true) : LocatedInput{};
}

std::string commandIdOf(const core::Command& command) {
  const auto definition = command.parentCommandDefinition();
  return definition ? definition->id() : std::string();
}

DialogSnapshot snapshotDialog(const core::Command& command) {
  DialogSnapshot snapshot;
  if (auto definition = command.parentCommandDefinition()) {
    snapshot.commandId = definition->id();
    snapshot.commandName = definition->name();
  }
  snapshot.inputs = snapshotInputs(*command.commandInputs(), true);
  snapshot.okButtonText = command.okButtonText();
  snapshot.cancelButtonText = command.cancelButtonText();
  snapshot.isCancelButtonDisplayed = command.isCancelButtonDisplayed();
  return snapshot;
}

const InputSnapshot* DialogSnapshot::find(const std::string& id) const {
  return findIn(inputs, id);
}

const InputSnapshot& DialogSnapshot::input(const std::string& id) const {
  if (const auto* found = find(id)) {
    return *found;
  }
  throw DriverError("The dialog of '" + commandId + "' has no input '" + id + "'.");
}

std::vector<std::string> DialogSnapshot::ids() const {
  std::vector<std::string> result;
  collectIds(inputs, false, result);
  return result;
}

std::vector<std::string> DialogSnapshot::shownIds() const {
  std::vector<std::string> result;
  collectIds(inputs, true, result);
  return result;
}

}  // namespace host::sim
