#pragma once

// The two actions of the editor that change the user material file.

#include "host/api/adsk.h"
#include "vantor/addin_state.h"

namespace vantor {

// "Delete/Reset Selected": after a Yes to the confirmation, removes the selected name from the
// user file (a custom material is gone, a built-in one shows its built-in record again),
// reports the outcome and rebuilds the list. Does nothing while the placeholder is selected.
// Messages it knows are shown here; unexpected failures reach the caller.
void _mat_mgr_delete_selected(const Ptr<host::core::CommandInputs>& inputs,
                              const Ptr<host::core::UserInterface>& ui);

// "Save and Close": stores the form under its (trimmed) name in the user file, read afresh.
// Refusals are shown and set `args->isValidResult(false)`; unexpected failures reach the
// caller.
void _mat_mgr_save_form(const Ptr<host::core::CommandEventArgs>& args,
                        const Ptr<host::core::CommandInputs>& inputs,
                        const Ptr<host::core::UserInterface>& ui);

}  // namespace vantor
