#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace materials::detail {

// Decodes the UTF-8 character that starts at `pos`: its code point and byte length, or nothing
// when the bytes there are not well-formed UTF-8 (overlong forms, surrogates and values beyond
// U+10FFFF included). With `allow_surrogates`, the three-byte form of a lone surrogate is
// taken too: that is how a text read from a \u escape of a lone surrogate holds it.
struct DecodedChar {
  char32_t code_point;
  std::size_t length;
};
std::optional<DecodedChar> decode_utf8_char(std::string_view text, std::size_t pos,
                                            bool allow_surrogates = false);

// A description of the first ill-formed byte sequence, or nothing when `text` is valid UTF-8.
std::optional<std::string> describe_invalid_utf8(std::string_view text);

}  // namespace materials::detail
