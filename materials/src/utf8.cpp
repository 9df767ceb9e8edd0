#include "utf8.h"

#include <array>
#include <cstdio>

namespace materials::detail {

std::optional<DecodedChar> decode_utf8_char(std::string_view text, std::size_t pos,
                                            bool allow_surrogates) {
  const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte_at(pos);
  if (lead < 0x80) {
    return DecodedChar{lead, 1};
  }
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;  // below this the same character has a shorter (overlong) form
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
    smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char continuation = byte_at(pos + i);
    if ((continuation & 0xC0) != 0x80) {
      return std::nullopt;
    }
    code_point = (code_point << 6) | (continuation & 0x3F);
  }
  const bool is_surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < smallest || code_point > 0x10FFFF || (is_surrogate && !allow_surrogates)) {
    return std::nullopt;
  }
  return DecodedChar{code_point, length};
}

std::optional<std::string> describe_invalid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto decoded = decode_utf8_char(text, pos);
    if (!decoded) {
      std::array<char, 80> description{};
      std::snprintf(description.data(), description.size(),
                    "ill-formed UTF-8 sequence at byte position %zu (byte 0x%02x)", pos,
                    static_cast<unsigned>(static_cast<unsigned char>(text[pos])));
      return std::string(description.data());
    }
    pos += decoded->length;
  }
  return std::nullopt;
}

}  // namespace materials::detail
