#pragma once

// Removing the white space a person may type around a name or a number, Unicode's included:
// a no-break space (U+00A0) or an ideographic space (U+3000) around a name is as invisible as
// an ASCII space, so a name of only such spaces is as empty as one of ASCII spaces.
//
// Header-only, so that the `vantor` command finds a material under the same name the add-in
// stores it under.

#include <string_view>

namespace vantor {

namespace white_space_detail {

// The UTF-8 forms of the white-space characters (those Python's str.strip removes): ASCII
// tab to carriage return, the separators U+001C to U+001F, space, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
inline constexpr std::string_view kWhiteSpace[] = {
    "\t",           "\n",           "\v",           "\f",           "\r",
    "\x1c",         "\x1d",         "\x1e",         "\x1f",         " ",
    "\xc2\x85",     "\xc2\xa0",     "\xe1\x9a\x80", "\xe2\x80\x80", "\xe2\x80\x81",
    "\xe2\x80\x82", "\xe2\x80\x83", "\xe2\x80\x84", "\xe2\x80\x85", "\xe2\x80\x86",
    "\xe2\x80\x87", "\xe2\x80\x88", "\xe2\x80\x89", "\xe2\x80\x8a", "\xe2\x80\xa8",
    "\xe2\x80\xa9", "\xe2\x80\xaf", "\xe2\x81\x9f", "\xe3\x80\x80"};

// The length of the white-space character at the start (or end) of `text`, or 0.
inline std::size_t leading_space(std::string_view text) {
  for (const std::string_view space : kWhiteSpace) {
    if (text.starts_with(space)) {
      return space.size();
    }
  }
  return 0;
}

inline std::size_t trailing_space(std::string_view text) {
  for (const std::string_view space : kWhiteSpace) {
    if (text.ends_with(space)) {
      return space.size();
    }
  }
  return 0;
}

}  // namespace white_space_detail

// `text` without the white space at its start and end.
inline std::string_view strip_white_space(std::string_view text) {
  while (const std::size_t length = white_space_detail::leading_space(text)) {
    text.remove_prefix(length);
  }
  while (const std::size_t length = white_space_detail::trailing_space(text)) {
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace vantor
