#pragma once

// The tail of every catch-all in the shell: show the heading and the failure text of the
// exception being handled in a message box, if there is a user interface to show it on.

#include <string_view>

#include "host/api/adsk.h"

namespace vantor {

// Call only inside a catch block. `heading` ends in a line break, e.g. "Failed to run
// Add-In:\n"; `caught_in` names the function whose catch-all caught the failure. Never throws:
// without a user interface, or when the message box itself fails, the text goes to the host's
// console instead.
void report_failure(const host::core::Ptr<host::core::UserInterface>& ui, std::string_view heading,
                    std::string_view caught_in);

}  // namespace vantor
