#pragma once

// Reading JSON text (RFC 8259) into a table, in one pass whose time grows linearly with the
// text. Written for the user file rather than taken from the JSON library, because that file
// must read back exactly as it was written and hand-edited files bring what the library
// refuses or changes:
//   - of two members with one name in one object the later wins, at the place of the first;
//     members are found by hash, so a file of many materials reads in linear time
//   - an integer beyond 64 bits is kept with all its digits (big_integer.h)
//   - a \u escape of a lone surrogate (half of a UTF-16 pair) is kept as that code unit in
//     its three-byte form, which the writer turns back into the same escape
//   - a value nested deeper than kMaxJsonDepth is an error, not a stack overflow
// The text must already be valid UTF-8 (the caller checks, with a description of its own).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "materials/material_db.h"

namespace materials::detail {

// What is wrong with a text that is not JSON, and at which byte.
class JsonSyntaxError : public std::runtime_error {
 public:
  JsonSyntaxError(std::size_t position, const std::string& what);
  std::size_t position() const { return position_; }

 private:
  std::size_t position_;
};

Table parse_json_text(std::string_view text);

}  // namespace materials::detail
