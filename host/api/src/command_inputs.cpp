#include "host/api/core/command_inputs.h"

#include <algorithm>
#include <charconv>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"

namespace host::core {

CommandInput::CommandInput(std::string id, std::string name)
    : id_(std::move(id)), name_(std::move(name)) {}
CommandInput::~CommandInput() = default;

void CommandInput::isVisible(bool value) {
  hostCall("CommandInput.isVisible");
  visible_ = value;
}

void CommandInput::isEnabled(bool value) {
  hostCall("CommandInput.isEnabled");
  enabled_ = value;
}

void CommandInput::isReadOnly(bool value) {
  hostCall("CommandInput.isReadOnly");
  readOnly_ = value;
}

void CommandInput::attach(const std::weak_ptr<Command>& command,
                          const std::weak_ptr<CommandInputs>& inputs) {
  parentCommand_ = command;
  parentInputs_ = inputs;
}

ImageCommandInput::ImageCommandInput(std::string id, std::string name, std::string imageFile)
    : CommandInput(std::move(id), std::move(name)), imageFile_(std::move(imageFile)) {}
ImageCommandInput::~ImageCommandInput() = default;
std::string ImageCommandInput::objectType() const {
  return "adsk::core::ImageCommandInput";
}

ListItem::ListItem(std::string name, std::string icon, const std::weak_ptr<ListItems>& owner)
    : name_(std::move(name)), icon_(std::move(icon)), owner_(owner) {}
ListItem::~ListItem() = default;
std::string ListItem::objectType() const {
  return "adsk::core::ListItem";
}

void ListItem::isSelected(bool value) {
  hostCall("ListItem.isSelected");
  if (!value) {
    selected_ = false;
    return;
  }
  if (auto owner = owner_.lock()) {
    owner->select(this);
  } else {
    selected_ = true;
  }
}

std::size_t ListItem::index() const {
  if (auto owner = owner_.lock()) {
    for (std::size_t i = 0; i < owner->items_.size(); ++i) {
      if (owner->items_[i].get() == this) {
        return i;
      }
    }
  }
  return 0;
}

ListItems::ListItems() = default;
ListItems::~ListItems() = default;

Ptr<ListItem> ListItems::add(const std::string& name, bool isSelected, const std::string& icon) {
  hostCall("ListItems.add");
  auto item = std::make_shared<ListItem>(name, icon, weak_from_this());
  items_.push_back(item);
  if (isSelected) {
    select(item.get());
  }
  return item;
}

void ListItems::clear() {
  hostCall("ListItems.clear");
  items_.clear();
}

Ptr<ListItem> ListItems::item(std::size_t index) const {
  hostCall("ListItems.item");
  return index < items_.size() ? items_[index] : nullptr;
}

Ptr<ListItem> ListItems::selectedItem() const {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [](const Ptr<ListItem>& item) { return item->isSelected(); });
  return found == items_.end() ? nullptr : *found;
}

void ListItems::select(const ListItem* chosen) {
  // Every drop-down of this host allows one selection.
  for (auto& item : items_) {
    item->selected_ = item.get() == chosen;
  }
}

DropDownCommandInput::DropDownCommandInput(std::string id, std::string name, DropDownStyles style)
    : CommandInput(std::move(id), std::move(name)),
      style_(style),
      listItems_(std::make_shared<ListItems>()) {}
DropDownCommandInput::~DropDownCommandInput() = default;
std::string DropDownCommandInput::objectType() const {
  return "adsk::core::DropDownCommandInput";
}

BoolValueCommandInput::BoolValueCommandInput(std::string id, std::string name, bool isCheckBox,
                                             std::string resourceFolder, bool initialValue)
    : CommandInput(std::move(id), std::move(name)),
      isCheckBox_(isCheckBox),
      resourceFolder_(std::move(resourceFolder)),
      value_(initialValue) {}
BoolValueCommandInput::~BoolValueCommandInput() = default;
std::string BoolValueCommandInput::objectType() const {
  return "adsk::core::BoolValueCommandInput";
}
void BoolValueCommandInput::value(bool newValue) {
  hostCall("BoolValueCommandInput.value");
  value_ = newValue;
}

StringValueCommandInput::StringValueCommandInput(std::string id, std::string name,
                                                 std::string initialValue)
    : CommandInput(std::move(id), std::move(name)), value_(std::move(initialValue)) {}
StringValueCommandInput::~StringValueCommandInput() = default;
std::string StringValueCommandInput::objectType() const {
  return "adsk::core::StringValueCommandInput";
}
void StringValueCommandInput::value(const std::string& newValue) {
  hostCall("StringValueCommandInput.value");
  value_ = newValue;
}

ValueCommandInput::ValueCommandInput(std::string id, std::string name, std::string unitType,
                                     const ValueInput& initialValue)
    : CommandInput(std::move(id), std::move(name)),
      unitType_(std::move(unitType)),
      value_(initialValue.realValue()) {}
ValueCommandInput::~ValueCommandInput() = default;
std::string ValueCommandInput::objectType() const {
  return "adsk::core::ValueCommandInput";
}
void ValueCommandInput::value(double newValue) {
  hostCall("ValueCommandInput.value");
  value_ = newValue;
}

std::string ValueCommandInput::expression() const {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value_);
  std::string text(buffer, result.ptr);
  return unitType_.empty() ? text : text + " " + unitType_;
}

TextBoxCommandInput::TextBoxCommandInput(std::string id, std::string name,
                                         std::string formattedText, int numRows, bool isReadOnly)
    : CommandInput(std::move(id), std::move(name)),
      text_(std::move(formattedText)),
      numRows_(numRows) {
  CommandInput::isReadOnly(isReadOnly);
}
TextBoxCommandInput::~TextBoxCommandInput() = default;
std::string TextBoxCommandInput::objectType() const {
  return "adsk::core::TextBoxCommandInput";
}
void TextBoxCommandInput::text(const std::string& value) {
  hostCall("TextBoxCommandInput.text");
  text_ = value;
}
void TextBoxCommandInput::formattedText(const std::string& value) {
  hostCall("TextBoxCommandInput.formattedText");
  text_ = value;
}
void TextBoxCommandInput::numRows(int value) {
  numRows_ = value;
}

GroupCommandInput::GroupCommandInput(std::string id, std::string name,
                                     const Ptr<CommandInputs>& children)
    : CommandInput(std::move(id), std::move(name)), children_(children) {}
GroupCommandInput::~GroupCommandInput() = default;
std::string GroupCommandInput::objectType() const {
  return "adsk::core::GroupCommandInput";
}
void GroupCommandInput::isExpanded(bool value) {
  hostCall("GroupCommandInput.isExpanded");
  expanded_ = value;
}

CommandInputs::CommandInputs(const std::weak_ptr<Command>& command) : command_(command) {}
CommandInputs::~CommandInputs() = default;

template <class T>
Ptr<T> CommandInputs::adopt(Ptr<T> input) {
  const std::string& id = input->id();
  if (id.empty()) {
    throw HostError("A command input needs an id.", "CommandInputs.add");
  }
  const bool taken = std::any_of(inputs_.begin(), inputs_.end(),
                                 [&](const Ptr<CommandInput>& other) { return other->id() == id; });
  if (taken) {
    throw HostError("A command input with the id '" + id + "' already exists.",
                    "CommandInputs.add");
  }
  input->attach(command_, weak_from_this());
  inputs_.push_back(input);
  return input;
}

Ptr<ImageCommandInput> CommandInputs::addImageCommandInput(const std::string& id,
                                                           const std::string& name,
                                                           const std::string& imageFile) {
  hostCall("CommandInputs.addImageCommandInput");
  return adopt(std::make_shared<ImageCommandInput>(id, name, imageFile));
}

Ptr<DropDownCommandInput> CommandInputs::addDropDownCommandInput(const std::string& id,
                                                                 const std::string& name,
                                                                 DropDownStyles style) {
  hostCall("CommandInputs.addDropDownCommandInput");
  return adopt(std::make_shared<DropDownCommandInput>(id, name, style));
}

Ptr<BoolValueCommandInput> CommandInputs::addBoolValueInput(const std::string& id,
                                                            const std::string& name,
                                                            bool isCheckBox,
                                                            const std::string& resourceFolder,
                                                            bool initialValue) {
  hostCall("CommandInputs.addBoolValueInput");
  return adopt(
      std::make_shared<BoolValueCommandInput>(id, name, isCheckBox, resourceFolder, initialValue));
}

Ptr<StringValueCommandInput> CommandInputs::addStringValueInput(const std::string& id,
                                                                const std::string& name,
                                                                const std::string& initialValue) {
  hostCall("CommandInputs.addStringValueInput");
  return adopt(std::make_shared<StringValueCommandInput>(id, name, initialValue));
}

Ptr<ValueCommandInput> CommandInputs::addValueInput(const std::string& id, const std::string& name,
                                                    const std::string& unitType,
                                                    const ValueInput& initialValue) {
  hostCall("CommandInputs.addValueInput");
  return adopt(std::make_shared<ValueCommandInput>(id, name, unitType, initialValue));
}

Ptr<TextBoxCommandInput> CommandInputs::addTextBoxCommandInput(const std::string& id,
                                                               const std::string& name,
                                                               const std::string& formattedText,
                                                               int numRows, bool isReadOnly) {
  hostCall("CommandInputs.addTextBoxCommandInput");
  return adopt(std::make_shared<TextBoxCommandInput>(id, name, formattedText, numRows, isReadOnly));
}

Ptr<GroupCommandInput> CommandInputs::addGroupCommandInput(const std::string& id,
                                                           const std::string& name) {
  hostCall("CommandInputs.addGroupCommandInput");
  auto children = std::make_shared<CommandInputs>(command_);
  return adopt(std::make_shared<GroupCommandInput>(id, name, children));
}

Ptr<CommandInput> CommandInputs::itemById(const std::string& id) const {
  hostCall("CommandInputs.itemById");
  const auto found =
      std::find_if(inputs_.begin(), inputs_.end(),
                   [&](const Ptr<CommandInput>& input) { return input->id() == id; });
  return found == inputs_.end() ? nullptr : *found;
}

Ptr<CommandInput> CommandInputs::item(std::size_t index) const {
  return index < inputs_.size() ? inputs_[index] : nullptr;
}

}  // namespace host::core
