#pragma once

#include <string>
#include <string_view>

#include "materials/export.h"
#include "materials/material_db.h"

namespace materials::detail {

// What is wrong with the content of a user file, if anything. Each problem has its own
// console line when the file is read.
enum class ContentProblem {
  none,           // a JSON object: the user table
  not_an_object,  // valid JSON of another kind
  not_json,       // not valid JSON, or starting with a byte-order mark
  not_utf8,       // the bytes are not UTF-8 text
};

struct ParsedContent {
  Table table;  // the parsed object when `problem` is none, else an empty table
  ContentProblem problem;
  std::string description;  // what is wrong, for not_utf8 and not_json
};

// Parses the bytes of a user file. Any valid JSON text is accepted, nested no deeper than a
// save writes; of two members with the same name in one object the later one wins (at the
// place of the first). See json_parser.h for what is kept that JSON libraries often change.
//
// The one entry point for all the bytes a user file may hold: a plain function without state
// or files, so that a fuzzer can call it directly. Never fails but for lack of memory.
MATERIALS_API ParsedContent parse_user_file_content(std::string_view bytes);

}  // namespace materials::detail
