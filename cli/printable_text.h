#pragma once

// Material names come from a file a person may have edited by hand: a line break, a tab or
// another control character in a name would break the one-name-a-line output, or act on the
// terminal. What is printed shows such characters as escapes instead.

#include <string>
#include <string_view>

namespace vantor::cli {

// `text` with a backslash written as \\, line feed, carriage return and tab as \n, \r and \t,
// every other control character (C0, DEL, C1, the line and paragraph separators U+2028 and
// U+2029) as \xNN or \uNNNN, and bytes that are not UTF-8 as \xNN. Everything else, other
// non-ASCII characters included, stays as it is.
std::string printable(std::string_view text);

}  // namespace vantor::cli
