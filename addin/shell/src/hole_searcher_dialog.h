#pragma once

#include "host/api/adsk.h"

namespace vantor {

// The Hole Searcher dialog: a logo and a read-only box holding the report of a fresh hole
// analysis of the active setup, with a single "Close" button. Missing context and failed
// analyses have shown their own messages; the box then says what is missing. Failing host
// calls propagate to the command-created handler's catch-all.
void build_hole_searcher_dialog(const host::core::Ptr<host::core::Command>& cmd,
                                const host::core::Ptr<host::core::CommandInputs>& inputs,
                                const host::core::Ptr<host::core::Application>& app);

}  // namespace vantor
