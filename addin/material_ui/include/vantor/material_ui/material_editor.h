#pragma once

// What the add-in shell calls for the "Manage Materials" command. Each function is one branch
// of a shell handler; the shell keeps the handler frame (reading the event arguments, the
// dispatch by command id and the catch-all with its heading) and calls these with what it has
// already looked up.

#include "host/api/adsk.h"

namespace vantor {

using host::core::Ptr;

// The "Manage Materials" branch of the command-created handler: adds the editor's inputs to
// `inputs`, sets the OK button to "Save and Close", loads the material tables and opens with a
// cleared form.
//
// `input_changed_handler` is a fresh InputChangedHandler made by the shell (the handler class
// belongs to the shell, so the editor takes the object rather than depending on it). This
// function subscribes it to `cmd->inputChanged()` and appends it to `_handlers`, right after
// the logo is added, so the shell must not subscribe or keep it itself.
//
// Failures propagate to the shell's "Command Created Failed:\n{}" catch-all; inputs added
// before the failure stay (e.g. only the logo when the material database is not loaded).
void build_material_dialog(const Ptr<host::core::Command>& cmd,
                           const Ptr<host::core::CommandInputs>& inputs,
                           const Ptr<host::core::UserInterface>& ui,
                           const Ptr<host::core::InputChangedEventHandler>& input_changed_handler);

// The "Manage Materials" branch of the input-changed handler. `changed` is the event's input,
// `inputs` the command's top-level inputs (`cmd->commandInputs()`, not the group that holds the
// changed input). Reacts to "materialList", "newBtn" and "deleteBtn"; ignores the rest.
//
// Showing and clearing the form catch their own failures. Delete/reset shows its own messages
// for the cases it knows; anything unexpected (e.g. the material database not loaded)
// propagates to the shell's "Input Changed Failed:\n{}" catch-all.
void on_material_input_changed(const Ptr<host::core::CommandInput>& changed,
                               const Ptr<host::core::CommandInputs>& inputs,
                               const Ptr<host::core::UserInterface>& ui);

// The "Manage Materials" branch of the execute handler ("Save and Close"): stores the form as a
// user material. When the save is refused (empty name, bad tier text, the file not written) it
// has shown why and sets `args->isValidResult(false)`. Failures it does not expect (a missing
// form input, the material database not loaded) propagate to the shell's
// "Command Execution Failed:\n{}" catch-all.
void save_material_from_dialog(const Ptr<host::core::CommandEventArgs>& args,
                               const Ptr<host::core::CommandInputs>& inputs,
                               const Ptr<host::core::UserInterface>& ui);

}  // namespace vantor
