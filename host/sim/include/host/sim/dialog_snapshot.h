#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::sim {

enum class InputKind { Image, DropDown, CheckBox, Button, Text, Value, TextBox, Group };

// "image", "dropDown", "checkBox", "button", "text", "value", "textBox" or "group".
std::string kindName(InputKind kind);

// One input of the open dialog, as a person sees it.
struct InputSnapshot {
  std::string id;
  InputKind kind = InputKind::Text;
  std::string label;
  // The value as text: the selected item of a drop-down (empty when none), "true"/"false" for
  // check boxes and buttons, the text of a text or text box, the expression of a value input
  // (number and unit), the image file of an image; empty for a group.
  std::string value;
  // The number of a value input.
  double number = 0.0;
  // The input's own flags.
  bool isVisible = true;
  bool isEnabled = true;
  bool isReadOnly = false;
  // Visible and inside visible groups only: whether a person can see the input at all.
  bool isShown = true;
  // Drop-down items in order and the selected one.
  std::vector<std::string> items;
  std::optional<std::string> selectedItem;
  // Rows of a text box; expanded state and inputs of a group.
  int numRows = 0;
  bool isExpanded = false;
  std::vector<InputSnapshot> children;
};

// The open dialog: its command, its inputs in order and its buttons.
struct DialogSnapshot {
  std::string commandId;
  std::string commandName;
  std::vector<InputSnapshot> inputs;
  std::string okButtonText;
  std::string cancelButtonText;
  bool isCancelButtonDisplayed = true;

  // The input with this id anywhere in the dialog (groups included), or null.
  const InputSnapshot* find(const std::string& id) const;
  // As `find`, but a missing input is a DriverError naming the id.
  const InputSnapshot& input(const std::string& id) const;
  // Ids of every input in dialog order, depth first (a group before its children).
  std::vector<std::string> ids() const;
  // Ids of the inputs a person can see, in dialog order.
  std::vector<std::string> shownIds() const;
};

}  // namespace host::sim
