#pragma once

#include "host/api/adsk.h"

namespace vantor {

// Starts generating the toolpaths of `operations` and waits for the host behind a progress
// dialog titled "Generating <n> Toolpaths". The bar only shows activity (2, 4, ..., 98, 0, ...).
// Returns false when the person cancelled the waiting; the generation itself goes on in the
// host. Failing host calls propagate.
bool generate_toolpaths_with_progress(const host::core::Ptr<host::cam::CAM>& cam,
                                      const host::core::ObjectCollection& operations,
                                      const host::core::Ptr<host::core::UserInterface>& ui);

}  // namespace vantor
