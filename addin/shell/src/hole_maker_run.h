#pragma once

#include "host/api/adsk.h"

namespace vantor {

// The Hole Maker's OK: reads and checks the dialog, analyses the active setup's holes, creates
// the operations in their folders (chamfers at the setup's top level), starts toolpath
// generation and waits for it behind a progress dialog, then reports how many operations were
// created and, when the host could not make some of their toolpaths, which and why. Every stop on
// the way is told to the person; operations already created stay. Failing host calls and failures
// the creators let through propagate to the execute handler's catch-all.
void run_hole_maker(const host::core::Ptr<host::core::Application>& app,
                    const host::core::Ptr<host::core::CommandInputs>& inputs,
                    const host::core::Ptr<host::core::UserInterface>& ui);

}  // namespace vantor
