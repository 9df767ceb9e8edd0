#pragma once

#include <string>

namespace host::post::detail {

// Text a control accepts inside a comment: upper-case ASCII without parentheses; the diameter
// signs become "DIA", other characters outside ASCII "?".
std::string commentText(const std::string& text);

}  // namespace host::post::detail
