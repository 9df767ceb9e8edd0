/*
 * Turns JSON text into a Table by recursive descent. parse_json_text builds one JsonTextParser
 * over the text, and its parse_value looks at the first byte to choose the object, array, string,
 * literal or number reader; each reader moves the single byte offset pos_ past what it consumed.
 * Every nested container passes depth + 1, so parse_value stops at kMaxJsonDepth before the stack
 * grows further. Objects find repeated names through a MemberIndex, and any error throws
 * JsonSyntaxError with pos_ as it stands at that moment.
 */
#include "json_parser.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "json_limits.h"
#include "materials/big_integer.h"

namespace materials::detail {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The value of one hexadecimal digit, or -1.
int hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// A UTF-16 code unit from D800 to DBFF opens a surrogate pair; one from DC00 to DFFF, tested
// below, closes it.
bool is_high_surrogate(unsigned unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(unsigned unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-8 bytes of a code point; a lone surrogate gets the three bytes its value would have.
void append_code_point(std::string& out, char32_t c) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  // Example: U+00E9 is at least 0x80 and below 0x800, so it gives 0xC0 | 3 = 0xC3, then 0x80 |
  // 0x29 = 0xA9. A lone surrogate such as 0xD800 falls into the three-byte branch.
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xF0 | (c >> 18));
    out += byte(0x80 | ((c >> 12) & 0x3F));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
}

// Reals are read in the "C" locale, whatever the host process set: JSON's decimal point is
// always a point.
double read_real(const std::string& token) {
  // Created on the first call and kept for the process. A token beyond the range of a real, such
  // as 1e400, comes back as infinity, which parse_number rejects.
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return ::strtod_l(token.c_str(), nullptr, c_locale);
}

// Finds a member by name among the members read so far. Small objects (every material record)
// are searched directly; a large one (the table itself) gets a hash index on the way.
class MemberIndex {
 public:
  using Members = Table::object_t;

  // Where a member of this name stands, or members.size() when there is none yet.
  std::size_t find(const Members& members, const std::string& name) {
    // Below 16 members a linear scan is used. From 16 on, the map takes every member not yet
    // indexed, so each member is hashed at most once over the object's reading.
    if (members.size() < kDirectSearchLimit) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (members.begin()[i].first == name) {
          return i;
        }
      }
      return members.size();
    }
    // indexed_ remembers how far earlier calls got. parse_object only appends members, so
    // positions already in the map stay valid.
    for (; indexed_ < members.size(); ++indexed_) {
      index_.emplace(members.begin()[indexed_].first, indexed_);
    }
    const auto found = index_.find(name);
    return found == index_.end() ? members.size() : found->second;
  }

 private:
  static constexpr std::size_t kDirectSearchLimit = 16;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t indexed_ = 0;
};

class JsonTextParser {
 public:
  explicit JsonTextParser(std::string_view text) : text_(text) {}

  Table parse_document() {
    skip_space();
    Table value = parse_value(0);
    skip_space();
    // Trailing whitespace is allowed. Anything else, such as "{} x" or a second value, fails at
    // its first byte.
    if (pos_ != text_.size()) {
      fail("unexpected text after the end of the JSON value");
    }
    return value;
  }

 private:
  Table parse_value(std::size_t depth) {
    // The top value has depth 0, so a value inside 256 containers is still read and one inside 257
    // fails.
    if (depth > kMaxJsonDepth) {
      fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    if (at_end()) {
      fail("unexpected end of text; expected a value");
    }
    switch (text_[pos_]) {
      case '{':
        return parse_object(depth);
      case '[':
        return parse_array(depth);
      case '"':
        return Table(parse_string());
      case 't':
        expect_word("true");
        return Table(true);
      case 'f':
        expect_word("false");
        return Table(false);
      case 'n':
        expect_word("null");
        return Table(nullptr);
      default:
        // Anything else, a stray '}' or a letter included, fails in parse_number with "expected a
        // value", because it starts with neither '-' nor a digit.
        return parse_number();
    }
  }

  Table parse_object(std::size_t depth) {
    ++pos_;  // '{'
    Table object = Table::object();
    auto& members = object.get_ref<Table::object_t&>();
    MemberIndex index;
    skip_space();
    if (consume('}')) {
      return object;
    }
    for (;;) {
      skip_space();
      if (at_end() || text_[pos_] != '"') {
        fail("expected a member name in quotation marks");
      }
      std::string name = parse_string();
      skip_space();
      if (!consume(':')) {
        fail("expected ':' after a member name");
      }
      skip_space();
      Table value = parse_value(depth + 1);
      // A repeated name replaces the value at the first occurrence's position: {"a":1,"b":2,"a":3}
      // reads as a 3 followed by b 2.
      const std::size_t found = index.find(members, name);
      if (found < members.size()) {
        members.begin()[found].second = std::move(value);
      } else {
        // Appended without the map's own lookup, which would search every member again.
        members.emplace_back(std::move(name), std::move(value));
      }
      skip_space();
      if (consume(',')) {
        continue;
      }
      if (consume('}')) {
        return object;
      }
      fail("expected ',' or '}' in an object");
    }
  }

  Table parse_array(std::size_t depth) {
    ++pos_;  // '['
    Table array = Table::array();
    auto& elements = array.get_ref<Table::array_t&>();
    skip_space();
    if (consume(']')) {
      return array;
    }
    for (;;) {
      skip_space();
      elements.push_back(parse_value(depth + 1));
      skip_space();
      if (consume(',')) {
        continue;
      }
      if (consume(']')) {
        return array;
      }
      fail("expected ',' or ']' in an array");
    }
  }

  std::string parse_string() {
    ++pos_;  // opening quotation mark
    std::string out;
    for (;;) {
      const std::size_t run_start = pos_;
      // Copies the longest run of plain bytes at once. It stops at the closing quote, at a
      // backslash or at a byte below 0x20, which JSON forbids unescaped. Bytes of 0x80 and above
      // pass through unchanged.
      while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\' &&
             static_cast<unsigned char>(text_[pos_]) >= 0x20) {
        ++pos_;
      }
      out.append(text_, run_start, pos_ - run_start);
      if (at_end()) {
        fail("unexpected end of text inside a string");
      }
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c != '\\') {
        fail("a control character must be escaped inside a string");
      }
      ++pos_;
      parse_escape(out);
    }
  }

  void parse_escape(std::string& out) {
    if (at_end()) {
      fail("unexpected end of text inside an escape");
    }
    const char c = text_[pos_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        // Steps back so that the error position names the character after the backslash.
        --pos_;
        fail(std::string("invalid escape '\\") + c + "'");
    }
    const unsigned unit = parse_hex4();
    if (is_high_surrogate(unit) && text_.substr(pos_, 2) == "\\u") {
      const std::size_t after_high = pos_;
      pos_ += 2;
      const unsigned low = parse_hex4();
      if (is_low_surrogate(low)) {
        append_code_point(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        return;
      }
      // The high surrogate is written alone, and the next pass of parse_string reads the following
      // escape as its own.
      pos_ = after_high;  // not its pair: the next escape stands on its own
    }
    append_code_point(out, unit);
  }

  unsigned parse_hex4() {
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = at_end() ? -1 : hex_value(text_[pos_]);
      if (digit < 0) {
        fail("a \\u escape needs four hexadecimal digits");
      }
      unit = unit * 16 + static_cast<unsigned>(digit);
      ++pos_;
    }
    return unit;
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  Table parse_number() {
    const std::size_t start = pos_;
    // The sign stays inside the token, so strtod_l and from_chars both see it.
    const bool negative = consume('-');
    if (at_end() || !is_digit(text_[pos_])) {
      pos_ = start;
      fail("expected a value");
    }
    // A leading 0 ends the integer part. In "012" the number is 0, and "12" is left over as text
    // that the caller rejects.
    if (!consume('0')) {
      skip_digits();
    }
    bool integral = true;
    if (consume('.')) {
      integral = false;
      require_digits("expected a digit after the decimal point");
    }
    if (consume('e') || consume('E')) {
      integral = false;
      // The exponent takes at most one sign, '+' or '-'.
      if (!consume('+')) {
        consume('-');
      }
      require_digits("expected a digit in the exponent");
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    if (integral) {
      return integer(token, negative);
    }
    const double value = read_real(std::string(token));
    if (!std::isfinite(value)) {
      // Moved back so that the error names the first byte of the number.
      pos_ = start;
      fail("the number " + std::string(token) + " is beyond the range of a real");
    }
    return Table(value);
  }

  // Non-negative integers as unsigned, negative ones as signed, as the JSON library does.
  static Table integer(std::string_view token, bool negative) {
    const char* const begin = token.data();
    const char* const end = token.data() + token.size();
    if (negative) {
      std::int64_t value = 0;
      // from_chars fails for a value beyond 64 bits, for example 18446744073709551616 (2^64) as
      // unsigned. That token then goes to make_big_integer, which keeps every digit.
      if (std::from_chars(begin, end, value).ec == std::errc{}) {
        return Table(value);
      }
    } else {
      std::uint64_t value = 0;
      if (std::from_chars(begin, end, value).ec == std::errc{}) {
        return Table(value);
      }
    }
    return make_big_integer<Table>(token);
  }

  void skip_digits() {
    while (pos_ < text_.size() && is_digit(text_[pos_])) {
      ++pos_;
    }
  }

  void require_digits(const char* what) {
    if (at_end() || !is_digit(text_[pos_])) {
      fail(what);
    }
    skip_digits();
  }

  void expect_word(std::string_view word) {
    // substr stops at the end of the text, so a truncated word such as "tru" compares unequal and
    // nothing is read past the end.
    if (text_.substr(pos_, word.size()) != word) {
      fail("expected a value");
    }
    pos_ += word.size();
  }

  bool consume(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void skip_space() {
    // Only the four whitespace bytes JSON allows are skipped. A form feed is a syntax error here.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool at_end() const { return pos_ >= text_.size(); }

  // Uses pos_ as it stands, so code that moves pos_ back first points the message at the start of
  // the bad token.
  [[noreturn]] void fail(const std::string& what) const { throw JsonSyntaxError(pos_, what); }

  std::string_view text_;
  // Offset of the next unread byte. It moves forward only, except where a failing number, an
  // invalid escape or an unpaired surrogate sets it back.
  std::size_t pos_ = 0;
};

}  // namespace

// Example message: "syntax error at byte 5: expected ':' after a member name".
JsonSyntaxError::JsonSyntaxError(std::size_t position, const std::string& what)
    : std::runtime_error("syntax error at byte " + std::to_string(position) + ": " + what),
      position_(position) {}

Table parse_json_text(std::string_view text) {
  return JsonTextParser(text).parse_document();
}

}  // namespace materials::detail
