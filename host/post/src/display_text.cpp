#include "host/post/display_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace host::post {

namespace {

std::string hex_escape(const char* format, unsigned value) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

}  // namespace

std::size_t utf8CharacterLength(std::string_view text, std::size_t pos, unsigned& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(pos);
  std::size_t length = 0;
  unsigned smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    smallest = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      return 0;
    }
    code_point = (code_point << 6) | (byte(pos + i) & 0x3F);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  return code_point < smallest || code_point > 0x10FFFF || surrogate ? 0 : length;
}

namespace {

bool is_control(unsigned code_point) {
  return code_point < 0x20 || code_point == 0x7F || (code_point >= 0x80 && code_point <= 0x9F) ||
         code_point == 0x2028 || code_point == 0x2029;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      switch (c) {
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += is_control(c) ? hex_escape("\\x%02x", c) : std::string(1, text[pos]);
      }
      ++pos;
      continue;
    }
    unsigned code_point = 0;
    const std::size_t length = utf8CharacterLength(text, pos, code_point);
    if (length == 0) {
      out += hex_escape("\\x%02x", c);
      ++pos;
    } else {
      out += is_control(code_point) ? hex_escape("\\u%04x", code_point) : text.substr(pos, length);
      pos += length;
    }
  }
  return out;
}

std::string cappedText(std::string_view text, std::size_t maxCharacters) {
  std::size_t pos = 0;
  std::size_t characters = 0;
  while (pos < text.size() && characters < maxCharacters) {
    unsigned code_point = 0;
    const std::size_t length = utf8CharacterLength(text, pos, code_point);
    pos += length == 0 ? 1 : length;
    ++characters;
  }
  if (pos >= text.size()) {
    return std::string(text);
  }
  return std::string(text.substr(0, pos)) + "...";
}

std::string displayName(std::string_view text) {
  return printableText(cappedText(text, NAME_DISPLAY_CAP));
}

std::size_t displayWidth(std::string_view text) {
  std::size_t characters = 0;
  for (const char c : text) {
    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return characters;
}

std::string paddedColumn(std::string text, std::size_t width) {
  const std::size_t target = std::min(width, COLUMN_WIDTH_CAP);
  const std::size_t characters = displayWidth(text);
  if (characters < target) {
    text.append(target - characters, ' ');
  }
  return text;
}

}  // namespace host::post
