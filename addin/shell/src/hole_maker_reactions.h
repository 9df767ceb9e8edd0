#pragma once

#include "host/api/adsk.h"

namespace vantor {

// Shows or hides the options of the Hole Maker check box that was changed ("Thread Cutting",
// "Bore Milling", "Chamfer 45° (G82)") to match its new state. The options are found among
// the command's own inputs; one that is missing is skipped. Any other input changes nothing.
void on_hole_maker_input_changed(const host::core::Ptr<host::core::CommandInput>& cmdInput,
                                 const host::core::Ptr<host::core::CommandInputs>& inputs);

}  // namespace vantor
