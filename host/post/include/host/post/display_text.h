#pragma once

// Names from a tool library, a part file or a setup as a terminal shows them. They come from
// files a person may have edited by hand: a line break, a tab or another control character
// would break a one-item-a-line output or act on the terminal, and a name of megabytes would
// flood it (and every column padded to its width).

#include <cstddef>
#include <string>
#include <string_view>

namespace host::post {

// How many characters of a name a line shows, and how wide a column of names is padded at most.
inline constexpr std::size_t NAME_DISPLAY_CAP = 80;
inline constexpr std::size_t COLUMN_WIDTH_CAP = 40;

// `text` with a backslash written as \\, line feed, carriage return and tab as \n, \r and \t,
// every other control character (C0, DEL, C1, the line and paragraph separators U+2028 and
// U+2029) as \xNN or \uNNNN, and bytes that are not UTF-8 as \xNN. Everything else, other
// non-ASCII characters included, stays as it is.
std::string printableText(std::string_view text);

// The first `maxCharacters` characters of `text` (a UTF-8 character, or a byte that is not
// part of one, counts one), ending in "..." when something was cut.
std::string cappedText(std::string_view text, std::size_t maxCharacters);

// The length in bytes of the well-formed UTF-8 character at `pos` (surrogates and overlong forms
// are not characters) with its code point, or 0 when there is none.
std::size_t utf8CharacterLength(std::string_view text, std::size_t pos, unsigned& code_point);

// A name for the terminal: capped to NAME_DISPLAY_CAP characters, then made printable.
std::string displayName(std::string_view text);

// How many columns `text` takes on a terminal: its characters, not its bytes.
std::size_t displayWidth(std::string_view text);

// `text` and blanks up to `width` columns, at most COLUMN_WIDTH_CAP of them.
std::string paddedColumn(std::string text, std::size_t width);

}  // namespace host::post
