#pragma once

#include <string>

namespace host::post::detail {

// `text` as the content of an HTML or XML element or of a quoted attribute: the five markup
// characters as entities; bytes that are not well-formed UTF-8 and control characters other
// than tab and line feed (neither may stand in XML) as U+FFFD.
std::string markupText(const std::string& text);

// Characters of UTF-8 text: every byte that does not continue a character.
std::size_t characterCount(const std::string& text);

}  // namespace host::post::detail
