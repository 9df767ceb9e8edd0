#pragma once

#include <string>
#include <system_error>

#include "materials/export.h"
#include "materials/material_db.h"

namespace materials::detail {

// The save result for a failure: the permission message when the operating system refused
// access (EACCES, or EPERM as for a file or folder marked immutable), else the general one.
// A non-system failure has an empty `code`.
MATERIALS_API SaveResult save_failure(const std::error_code& code, const std::string& description);

}  // namespace materials::detail
