#pragma once

#include <string>

#include "materials/export.h"
#include "materials/material_db.h"

namespace materials::detail {

// The text of the user material file for `table`: 4-space indentation, one member or element
// per line, "{}" / "[]" for empties, plain ASCII (everything else as lower-case \u escapes,
// surrogate pairs beyond the Basic Multilingual Plane), numbers as number text, key order as
// held, "\n" line ends and no line end after the final brace.
//
// Throws std::invalid_argument for what JSON cannot hold (reals that are not finite), for
// strings that are not UTF-8 and for nesting too deep to be a material table; nothing is
// written in that case, so a user's file is never replaced by something unreadable.
MATERIALS_API std::string write_json_text(const Table& table);

}  // namespace materials::detail
