#include "comment_text.h"

#include <array>
#include <cctype>
#include <string_view>

#include "host/post/display_text.h"

namespace host::post::detail {

namespace {

// Comment words LinuxCNC acts on: messages, logs and probe files it opens and writes.
constexpr std::array<std::string_view, 10> ACTIVE_COMMENT_WORDS = {
    "MSG",      "DEBUG",     "PRINT",      "LOGOPEN", "LOGAPPEND",
    "LOGCLOSE", "PROBEOPEN", "PROBECLOSE", "ABORT",   "LOG"};

std::string asciiCharacter(unsigned char c) {
  switch (c) {
    case '(':
    case '[':
      return "<";
    case ')':
    case ']':
      return ">";
    case '%':
      return "PCT";
    case ';':
      return ",";
    default:
      if (c < 0x20 || c == 0x7f) {
        return " ";
      }
      return std::string(1, static_cast<char>(std::toupper(c)));
  }
}

std::string otherCharacter(unsigned codePoint) {
  // U+00F8, U+00D8 and U+2300: the diameter signs of tool and operation names.
  if (codePoint == 0xF8 || codePoint == 0xD8 || codePoint == 0x2300) {
    return "DIA";
  }
  if (codePoint == 0xB0) {
    return " DEG";  // the degree sign of point angles in tool names
  }
  return "?";
}

bool startsWithActiveWord(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    return false;
  }
  const std::string_view rest = std::string_view(text).substr(start);
  for (const std::string_view word : ACTIVE_COMMENT_WORDS) {
    if (rest.substr(0, word.size()) == word) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string commentText(const std::string& text) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size() && characters < MAX_COMMENT_CHARACTERS; ++characters) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += asciiCharacter(c);
      ++i;
      continue;
    }
    unsigned codePoint = 0;
    const std::size_t length = utf8CharacterLength(text, i, codePoint);
    out += length == 0 ? "?" : otherCharacter(codePoint);
    i += length == 0 ? 1 : length;
  }
  if (startsWithActiveWord(out)) {
    out = "- " + out;
  }
  return out;
}

}  // namespace host::post::detail
