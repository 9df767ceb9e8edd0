#pragma once

#include "host/api/adsk.h"

namespace vantor {

// The Hole Maker dialog: logo, material preset, tool library, the five operation check boxes
// and their (hidden) options. Replaces `_commandInputs` and `_tool_lib_paths`. Without
// materials or without a local tool library it says so, relabels Cancel "Close" and stops
// adding inputs. Failing host calls propagate to the command-created handler's catch-all.
void build_hole_maker_dialog(const host::core::Ptr<host::core::Command>& cmd,
                             const host::core::Ptr<host::core::CommandInputs>& inputs,
                             const host::core::Ptr<host::core::UserInterface>& ui);

}  // namespace vantor
