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

// Reads the user table as `load_user_material_db` does. With `remember`, what was read is
// kept (per thread) as the base of this thread's next save: that save fails, rather than lose
// a change, when another program has replaced the file in the meantime. The merge reads
// without remembering, since nothing is saved from it.
Table read_user_table(bool remember);

}  // namespace materials::detail
