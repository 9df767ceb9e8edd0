#pragma once

#include <cstddef>
#include <string>

namespace host::post::detail {

// Comments longer than this are cut: controls read blocks of limited length.
inline constexpr std::size_t MAX_COMMENT_CHARACTERS = 120;

// Text a control accepts inside a parenthesised comment, whatever names it is made of:
// upper-case printable ASCII without the characters that end a comment, the program ("%") or a
// block on some controls (";"), at most MAX_COMMENT_CHARACTERS long. Parentheses and brackets
// become "<" and ">", "%" becomes "PCT", ";" a comma, control characters blanks; the diameter
// signs become "DIA", the degree sign " DEG", other characters outside ASCII "?". A comment
// that would begin with a word some controls act on (MSG, DEBUG, PRINT, LOGOPEN, PROBEOPEN ...)
// is shifted by "- " so that it stays a comment.
std::string commentText(const std::string& text);

}  // namespace host::post::detail
