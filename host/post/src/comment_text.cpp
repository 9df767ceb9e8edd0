#include "comment_text.h"

#include <cctype>

namespace host::post::detail {

std::string commentText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '(' || c == '[') {
        out += '<';
      } else if (c == ')' || c == ']') {
        out += '>';
      } else if (c < 0x20 || c == 0x7f) {
        out += ' ';
      } else {
        out += static_cast<char>(std::toupper(c));
      }
      ++i;
      continue;
    }
    std::size_t length = (c >= 0xf0) ? 4 : (c >= 0xe0) ? 3 : (c >= 0xc0) ? 2 : 1;
    const std::string sequence = text.substr(i, length);
    // U+00F8, U+00D8 and U+2300: the diameter signs of tool and operation names.
    if (sequence == "\xc3\xb8" || sequence == "\xc3\x98" || sequence == "\xe2\x8c\x80") {
      out += "DIA";
    } else if (sequence == "\xc2\xb0") {
      out += " DEG";  // U+00B0, the degree sign of point angles in tool names
    } else {
      out += '?';
    }
    i += length;
  }
  return out;
}

}  // namespace host::post::detail
