/*
 * Turns a Table into the indented, all-ASCII JSON text of the user file. write_json_text runs one
 * JsonTextWriter, whose write_value chooses by value type and recurses through objects and arrays
 * with depth + 1, appending to out_. Alongside, path_ holds a quoted member name or an [index] for
 * each container entered, so a failure message names where in the table the value that cannot be
 * written sits. take() is reached only after the whole table has been written; any failure throws
 * before it.
 */
#include "json_writer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "json_limits.h"
#include "materials/big_integer.h"
#include "materials/number_text.h"
#include "utf8.h"

namespace materials::detail {
namespace {

constexpr std::string_view kLineEnd = "\n";
constexpr std::size_t kIndentWidth = 4;

// \u and four lower-case hexadecimal digits of one UTF-16 code unit.
void append_unicode_escape(std::string& out, unsigned code_unit) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out += kHexDigits[(code_unit >> shift) & 0xF];
  }
}

class JsonTextWriter {
 public:
  std::string take() { return std::move(out_); }

  void write_value(const Table& value, std::size_t depth) {
    // The same limit as the reader's, so any text written here can be read back.
    if (depth > kMaxJsonDepth) {
      fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    switch (value.type()) {
      case Table::value_t::object:
        write_object(value, depth);
        break;
      case Table::value_t::array:
        write_array(value, depth);
        break;
      case Table::value_t::string:
        write_string(value.get_ref<const std::string&>());
        break;
      case Table::value_t::boolean:
        out_ += value.get<bool>() ? "true" : "false";
        break;
      case Table::value_t::null:
        out_ += "null";
        break;
      case Table::value_t::number_float:
        write_real(value.get<double>());
        break;
      case Table::value_t::number_integer:
      case Table::value_t::number_unsigned:
        out_ += number_text(value);
        break;
      case Table::value_t::binary:
        // A binary value is written only when it holds a big integer. Any other binary value
        // fails, like a discarded one.
        if (is_big_integer(value)) {
          write_big_integer(big_integer_text(value));
          break;
        }
        fail(std::string("a ") + value.type_name() + " value has no JSON text");
      case Table::value_t::discarded:
        fail(std::string("a ") + value.type_name() + " value has no JSON text");
    }
  }

 private:
  void write_object(const Table& object, std::size_t depth) {
    if (object.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    for (const auto& [key, member] : object.items()) {
      // A comma goes before every member but the first. Each member gets its own line at depth +
      // 1, and the closing brace returns to depth.
      out_ += first ? "" : ",";
      first = false;
      new_line(depth + 1);
      write_string(key);
      out_ += ": ";
      // Pushed before recursing and popped after, so path_ always names the member being written.
      path_.push_back('"' + key + '"');
      write_value(member, depth + 1);
      path_.pop_back();
    }
    new_line(depth);
    out_ += '}';
  }

  void write_array(const Table& array, std::size_t depth) {
    if (array.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    for (std::size_t i = 0; i < array.size(); ++i) {
      out_ += i == 0 ? "" : ",";
      new_line(depth + 1);
      path_.push_back('[' + std::to_string(i) + ']');
      write_value(array[i], depth + 1);
      path_.pop_back();
    }
    new_line(depth);
    out_ += ']';
  }

  // Only what the reader makes (a sign and digits) is JSON; any other text would damage the file.
  void write_big_integer(const std::string& text) {
    // "" and "-" fail as having no digits, as does anything with a non-digit after the sign; "-12"
    // passes.
    const std::size_t digits_start = text.starts_with('-') ? 1 : 0;
    if (text.size() == digits_start ||
        text.find_first_not_of("0123456789", digits_start) != std::string::npos) {
      fail("a big integer holds no digits");
    }
    out_ += text;
  }

  void write_real(double value) {
    if (!std::isfinite(value)) {
      fail("the number " + number_text(value) + " cannot be stored in JSON");
    }
    out_ += number_text(value);
  }

  void write_string(std::string_view text) {
    out_ += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
      // A lone surrogate came from a \u escape in the file and goes back as one.
      const auto decoded = decode_utf8_char(text, pos, true);
      if (!decoded) {
        fail("a text is not valid UTF-8");
      }
      pos += decoded->length;
      write_char(decoded->code_point);
    }
    out_ += '"';
  }

  void write_char(char32_t c) {
    switch (c) {
      case U'"':
        out_ += "\\\"";
        return;
      case U'\\':
        out_ += "\\\\";
        return;
      case U'\b':
        out_ += "\\b";
        return;
      case U'\f':
        out_ += "\\f";
        return;
      case U'\n':
        out_ += "\\n";
        return;
      case U'\r':
        out_ += "\\r";
        return;
      case U'\t':
        out_ += "\\t";
        return;
      default:
        break;
    }
    if (c >= 0x20 && c <= 0x7E) {
      out_ += static_cast<char>(c);
    } else if (c <= 0xFFFF) {
      append_unicode_escape(out_, static_cast<unsigned>(c));
    } else {
      const auto offset = static_cast<unsigned>(c - 0x10000);
      append_unicode_escape(out_, 0xD800 + (offset >> 10));
      append_unicode_escape(out_, 0xDC00 + (offset & 0x3FF));
    }
  }

  void new_line(std::size_t depth) {
    out_ += kLineEnd;
    // At depth 2 this gives a newline followed by 8 spaces.
    out_.append(depth * kIndentWidth, ' ');
  }

  [[noreturn]] void fail(const std::string& what) const {
    std::string where;
    for (const auto& segment : path_) {
      where += where.empty() ? "" : " > ";
      where += segment;
    }
    // Example: "a text is not valid UTF-8 (at "steel" > [0])".
    throw std::invalid_argument(where.empty() ? what : what + " (at " + where + ")");
  }

  std::string out_;
  std::vector<std::string> path_;
};

}  // namespace

std::string write_json_text(const Table& table) {
  JsonTextWriter writer;
  writer.write_value(table, 0);
  return writer.take();
}

}  // namespace materials::detail
