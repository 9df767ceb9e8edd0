#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/api/core/base.h"
#include "host/api/core/values.h"

namespace host::core {

class Command;
class CommandInputs;

// One input of a command dialog. Inputs are plain state that the add-in reads and writes; a
// change made through the API raises no event, a change made by the person in the dialog
// raises the command's input-changed event (the host does that).
class CommandInput : public Base {
 public:
  CommandInput(std::string id, std::string name);
  ~CommandInput() override;

  const std::string& id() const { return id_; }
  // The label shown beside the input.
  const std::string& name() const { return name_; }

  bool isVisible() const { return visible_; }
  void isVisible(bool value);
  bool isEnabled() const { return enabled_; }
  void isEnabled(bool value);
  bool isReadOnly() const { return readOnly_; }
  void isReadOnly(bool value);

  Ptr<Command> parentCommand() const { return parentCommand_.lock(); }
  // The collection the input was added to (the command's own or a group's children).
  Ptr<CommandInputs> parentInputs() const { return parentInputs_.lock(); }

  // Host side: set when the input is added.
  void attach(const std::weak_ptr<Command>& command, const std::weak_ptr<CommandInputs>& inputs);

 private:
  std::string id_;
  std::string name_;
  bool visible_ = true;
  bool enabled_ = true;
  bool readOnly_ = false;
  std::weak_ptr<Command> parentCommand_;
  std::weak_ptr<CommandInputs> parentInputs_;
};

class ImageCommandInput : public CommandInput {
 public:
  ImageCommandInput(std::string id, std::string name, std::string imageFile);
  ~ImageCommandInput() override;
  std::string objectType() const override;
  static Ptr<ImageCommandInput> cast(const Ptr<Base>& object) {
    return castTo<ImageCommandInput>(object);
  }
  const std::string& imageFile() const { return imageFile_; }

 private:
  std::string imageFile_;
};

class ListItems;

class ListItem : public Base {
 public:
  ListItem(std::string name, std::string icon, const std::weak_ptr<ListItems>& owner);
  ~ListItem() override;
  std::string objectType() const override;

  const std::string& name() const { return name_; }
  const std::string& icon() const { return icon_; }
  bool isSelected() const { return selected_; }
  // Selecting an item of a single-selection list deselects the others.
  void isSelected(bool value);
  std::size_t index() const;

 private:
  friend class ListItems;
  std::string name_;
  std::string icon_;
  bool selected_ = false;
  std::weak_ptr<ListItems> owner_;
};

class ListItems : public std::enable_shared_from_this<ListItems> {
 public:
  ListItems();
  ~ListItems();
  Ptr<ListItem> add(const std::string& name, bool isSelected, const std::string& icon = "");
  void clear();
  std::size_t count() const { return items_.size(); }
  // Null when `index` is out of range.
  Ptr<ListItem> item(std::size_t index) const;
  // The first selected item, or null.
  Ptr<ListItem> selectedItem() const;
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class ListItem;
  void select(const ListItem* chosen);
  std::vector<Ptr<ListItem>> items_;
};

enum class DropDownStyles {
  LabeledIconDropDownStyle,
  TextListDropDownStyle,
  CheckBoxDropDownStyle
};

class DropDownCommandInput : public CommandInput {
 public:
  DropDownCommandInput(std::string id, std::string name, DropDownStyles style);
  ~DropDownCommandInput() override;
  std::string objectType() const override;
  static Ptr<DropDownCommandInput> cast(const Ptr<Base>& object) {
    return castTo<DropDownCommandInput>(object);
  }

  DropDownStyles dropDownStyle() const { return style_; }
  Ptr<ListItems> listItems() const { return listItems_; }
  // The selected item, or null when none is selected.
  Ptr<ListItem> selectedItem() const { return listItems_->selectedItem(); }

 private:
  DropDownStyles style_;
  Ptr<ListItems> listItems_;
};

// A check box, or a button when `isCheckBox` is false.
class BoolValueCommandInput : public CommandInput {
 public:
  BoolValueCommandInput(std::string id, std::string name, bool isCheckBox,
                        std::string resourceFolder, bool initialValue);
  ~BoolValueCommandInput() override;
  std::string objectType() const override;
  static Ptr<BoolValueCommandInput> cast(const Ptr<Base>& object) {
    return castTo<BoolValueCommandInput>(object);
  }

  bool isCheckBox() const { return isCheckBox_; }
  const std::string& resourceFolder() const { return resourceFolder_; }
  bool value() const { return value_; }
  void value(bool newValue);

 private:
  bool isCheckBox_;
  std::string resourceFolder_;
  bool value_;
};

class StringValueCommandInput : public CommandInput {
 public:
  StringValueCommandInput(std::string id, std::string name, std::string initialValue);
  ~StringValueCommandInput() override;
  std::string objectType() const override;
  static Ptr<StringValueCommandInput> cast(const Ptr<Base>& object) {
    return castTo<StringValueCommandInput>(object);
  }

  const std::string& value() const { return value_; }
  void value(const std::string& newValue);

 private:
  std::string value_;
};

// A number with a unit. `value` is the plain number the input holds; the host converts no units
// for this stand-in.
class ValueCommandInput : public CommandInput {
 public:
  ValueCommandInput(std::string id, std::string name, std::string unitType,
                    const ValueInput& initialValue);
  ~ValueCommandInput() override;
  std::string objectType() const override;
  static Ptr<ValueCommandInput> cast(const Ptr<Base>& object) {
    return castTo<ValueCommandInput>(object);
  }

  const std::string& unitType() const { return unitType_; }
  double value() const { return value_; }
  void value(double newValue);
  // The text shown in the field: the number followed by the unit, e.g. "175 m/min".
  std::string expression() const;

 private:
  std::string unitType_;
  double value_ = 0.0;
};

class TextBoxCommandInput : public CommandInput {
 public:
  TextBoxCommandInput(std::string id, std::string name, std::string formattedText, int numRows,
                      bool isReadOnly);
  ~TextBoxCommandInput() override;
  std::string objectType() const override;
  static Ptr<TextBoxCommandInput> cast(const Ptr<Base>& object) {
    return castTo<TextBoxCommandInput>(object);
  }

  // The text as given (it may hold simple HTML markup).
  const std::string& text() const { return text_; }
  void text(const std::string& value);
  const std::string& formattedText() const { return text_; }
  void formattedText(const std::string& value);
  int numRows() const { return numRows_; }
  void numRows(int value);

 private:
  std::string text_;
  int numRows_;
};

class GroupCommandInput : public CommandInput {
 public:
  GroupCommandInput(std::string id, std::string name, const Ptr<CommandInputs>& children);
  ~GroupCommandInput() override;
  std::string objectType() const override;
  static Ptr<GroupCommandInput> cast(const Ptr<Base>& object) {
    return castTo<GroupCommandInput>(object);
  }

  Ptr<CommandInputs> children() const { return children_; }
  bool isExpanded() const { return expanded_; }
  void isExpanded(bool value);

 private:
  Ptr<CommandInputs> children_;
  bool expanded_ = false;
};

// The inputs of a command dialog, or of a group in it, in the order they were added.
class CommandInputs : public std::enable_shared_from_this<CommandInputs> {
 public:
  explicit CommandInputs(const std::weak_ptr<Command>& command);
  ~CommandInputs();

  Ptr<ImageCommandInput> addImageCommandInput(const std::string& id, const std::string& name,
                                              const std::string& imageFile);
  Ptr<DropDownCommandInput> addDropDownCommandInput(const std::string& id, const std::string& name,
                                                    DropDownStyles style);
  Ptr<BoolValueCommandInput> addBoolValueInput(const std::string& id, const std::string& name,
                                               bool isCheckBox,
                                               const std::string& resourceFolder = "",
                                               bool initialValue = false);
  Ptr<StringValueCommandInput> addStringValueInput(const std::string& id, const std::string& name,
                                                   const std::string& initialValue = "");
  Ptr<ValueCommandInput> addValueInput(const std::string& id, const std::string& name,
                                       const std::string& unitType, const ValueInput& initialValue);
  Ptr<TextBoxCommandInput> addTextBoxCommandInput(const std::string& id, const std::string& name,
                                                  const std::string& formattedText, int numRows,
                                                  bool isReadOnly);
  Ptr<GroupCommandInput> addGroupCommandInput(const std::string& id, const std::string& name);

  // The input with this id in this collection (not inside its groups), or null.
  Ptr<CommandInput> itemById(const std::string& id) const;
  std::size_t count() const { return inputs_.size(); }
  Ptr<CommandInput> item(std::size_t index) const;
  Ptr<Command> command() const { return command_.lock(); }
  auto begin() const { return inputs_.begin(); }
  auto end() const { return inputs_.end(); }

 private:
  template <class T>
  Ptr<T> adopt(Ptr<T> input);

  std::weak_ptr<Command> command_;
  std::vector<Ptr<CommandInput>> inputs_;
};

}  // namespace host::core
