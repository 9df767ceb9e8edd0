#include "presentation_records.h"

#include <algorithm>
#include <array>

namespace host::occt {

namespace {

// Records whose parameters carry the tessellation itself (point coordinates, normals, point
// indices). Records that only group or place tessellations are small and stay as they are.
constexpr std::array<std::string_view, 11> kPayloadRecords = {
    "COORDINATES_LIST",
    "COMPLEX_TRIANGULATED_FACE",
    "COMPLEX_TRIANGULATED_SURFACE_SET",
    "CUBIC_BEZIER_TESSELLATED_EDGE",
    "TESSELLATED_CURVE_SET",
    "TESSELLATED_EDGE",
    "TESSELLATED_POINT_SET",
    "TESSELLATED_VERTEX",
    "TRIANGULATED_FACE",
    "TRIANGULATED_SURFACE_SET",
    "TESSELLATED_CONNECTING_EDGE",
};

bool isPayloadRecord(std::string_view type) {
  return std::find(kPayloadRecords.begin(), kPayloadRecords.end(), type) != kPayloadRecords.end();
}

bool isNumberListCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e' ||
         c == ',' || c == '(' || c == ')' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A parameter that is a (possibly nested) list of numbers only.
bool isNumberList(std::string_view parameter) {
  const auto first = parameter.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || parameter[first] != '(') {
    return false;
  }
  return std::all_of(parameter.begin(), parameter.end(), isNumberListCharacter);
}

// The record `text` (from '#' up to, not including, its ';') with its number lists emptied, or
// the record unchanged when it is not a payload record.
void appendRecord(std::string_view text, std::string& out) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    out.append(text);
    return;
  }
  auto typeStart = text.find_first_not_of(" \t\r\n", equals + 1);
  const auto open = text.find('(', equals + 1);
  if (typeStart == std::string_view::npos || open == std::string_view::npos || open <= typeStart) {
    out.append(text);  // a complex record "(A(..)B(..))" or something odd: left alone
    return;
  }
  auto typeEnd = text.find_last_not_of(" \t\r\n", open - 1) + 1;
  if (!isPayloadRecord(text.substr(typeStart, typeEnd - typeStart))) {
    out.append(text);
    return;
  }
  out.append(text.substr(0, open + 1));
  // Split the outer parameter list at its top-level commas (outside strings and lists).
  int depth = 0;
  bool inString = false;
  std::size_t parameterStart = open + 1;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      inString = c != '\'';  // a doubled quote reopens the string on the next character
      continue;
    }
    if (c == '\'') {
      inString = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if ((c == ',' && depth == 0) || (c == ')' && depth == 0)) {
      const std::string_view parameter = text.substr(parameterStart, i - parameterStart);
      out.append(isNumberList(parameter) ? std::string_view("()") : parameter);
      out.push_back(c);
      parameterStart = i + 1;
      if (c == ')') {
        out.append(text.substr(i + 1));
        return;
      }
    }
  }
  out.append(text.substr(parameterStart));  // unbalanced: the reader will report it
}

// Every payload record's type holds one of these: three passes over the text find out whether
// any can be there, where one pass per type took a fiftieth of reading a plain part.
constexpr std::array<std::string_view, 3> kPayloadWords = {"TESSELLATED", "TRIANGULATED",
                                                           "COORDINATES_LIST"};
static_assert(std::all_of(kPayloadRecords.begin(), kPayloadRecords.end(),
                          [](std::string_view type) {
                            return std::any_of(kPayloadWords.begin(), kPayloadWords.end(),
                                               [type](std::string_view word) {
                                                 return type.find(word) != std::string_view::npos;
                                               });
                          }));

bool mentions(std::string_view text, const auto& words) {
  return std::any_of(words.begin(), words.end(), [text](std::string_view word) {
    return text.find(word) != std::string_view::npos;
  });
}

bool mentionsPayloadRecord(std::string_view text) {
  return mentions(text, kPayloadWords) && mentions(text, kPayloadRecords);
}

}  // namespace

std::optional<std::string> withoutPresentationPayload(std::string_view text) {
  if (!mentionsPayloadRecord(text)) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size());
  std::size_t recordStart = 0;
  bool inString = false;
  bool inComment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inComment) {
      if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
        inComment = false;
        ++i;
      }
      continue;
    }
    if (inString) {
      inString = c != '\'';
      continue;
    }
    if (c == '\'') {
      inString = true;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      inComment = true;
      ++i;
    } else if (c == ';') {
      appendRecord(text.substr(recordStart, i - recordStart), out);
      out.push_back(';');
      recordStart = i + 1;
    }
  }
  out.append(text.substr(recordStart));
  return out;
}

}  // namespace host::occt
