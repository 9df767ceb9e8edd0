#pragma once

#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "host/sim/dialog_snapshot.h"

namespace host::sim {

// An input of the open dialog together with what its enclosing groups do to it.
struct LocatedInput {
  core::Ptr<core::CommandInput> input;
  // Visible itself and inside visible groups.
  bool isShown = false;
  // Enabled itself and inside enabled groups.
  bool isEnabled = false;
};

// The input with this id anywhere in the dialog, groups included; a null input when absent.
LocatedInput locateInput(const core::Ptr<core::CommandInputs>& inputs, const std::string& id);

InputKind inputKind(const core::CommandInput& input);

// The id of the command's definition, or the empty text.
std::string commandIdOf(const core::Command& command);

// What a person sees of the command's dialog.
DialogSnapshot snapshotDialog(const core::Command& command);

}  // namespace host::sim
