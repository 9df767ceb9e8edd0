#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace materials::detail {

// Decodes the UTF-8 character that starts at `pos`: its code point and byte length, or nothing
// when the bytes there are not well-formed UTF-8 (overlong forms, surrogates and values beyond
// U+10FFFF included).
struct DecodedChar {
  char32_t code_point;
  std::size_t length;
};
std::optional<DecodedChar> decode_utf8_char(std::string_view text, std::size_t pos);

// A description of the first ill-formed byte sequence, or nothing when `text` is valid UTF-8.
std::optional<std::string> describe_invalid_utf8(std::string_view text);

}  // namespace materials::detail
