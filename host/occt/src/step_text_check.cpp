#include "step_text_check.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace host::occt {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where a number may start: right after a list's opening, a separator, white space or a sign.
bool startsToken(char previous) {
  return std::strchr("(,= \t\r\n+-", previous) != nullptr && previous != '\0';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where a word may start: where a number may, or after the '#' of a reference (1.#INF).
bool startsWord(char previous) {
  return startsToken(previous) || previous == '#';
}

bool continuesWord(char c) {
  return isLetter(c) || isDigit(c) || c == '_';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool continuesNumber(char c) {
  return isDigit(c) || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-';
}

// The decimal order of magnitude of a STEP number's text, roughly: its digits before the point
// (leading zeros aside) plus its exponent. Only numbers near the edge of a double's range need a
// real conversion.
long roughMagnitude(const std::string& number) {
  long digits = 0;
  std::size_t at = 0;
  while (at < number.size() && number[at] == '0') {
    ++at;
  }
  for (; at < number.size() && isDigit(number[at]); ++at) {
    ++digits;
  }
  const std::size_t exponentAt = number.find_first_of("Ee");
  if (exponentAt == std::string::npos) {
    return digits;
  }
  long exponent = 0;
  bool negative = false;
  for (std::size_t i = exponentAt + 1; i < number.size(); ++i) {
    if (number[i] == '-') {
      negative = true;
    } else if (isDigit(number[i]) && exponent < 1'000'000) {
      exponent = exponent * 10 + (number[i] - '0');
    }
  }
  return digits + (negative ? -exponent : exponent);
}

bool overflowsDouble(const std::string& number) {
  if (roughMagnitude(number) <= 300) {
    return false;
  }
  const char* first = number.data();
  const char* last = first + number.size();
  while (first != last && (*first == '+' || *first == '-')) {
    ++first;
  }
  double value = 0;
  const std::from_chars_result read = std::from_chars(first, last, value);
  return read.ec == std::errc::result_out_of_range || std::isinf(value);
}

constexpr std::size_t SHOWN_TEXT = 40;

std::string shortened(const std::string& text) {
  return text.size() <= SHOWN_TEXT ? text : text.substr(0, SHOWN_TEXT) + "...";
}

}  // namespace

void StepTextCheck::feed(std::string_view text) {
  for (const char c : text) {
    if (flaw_) {
      return;
    }
    switch (state_) {
      case State::String:
        if (c == '\'') {
          state_ = State::Code;
        }
        break;
      case State::CommentStart:
        if (c == '*') {
          state_ = State::Comment;
        } else {
          state_ = State::Code;
          code(c);
        }
        break;
      case State::Comment:
        if (c == '*') {
          state_ = State::CommentEnd;
        }
        break;
      case State::CommentEnd:
        state_ = c == '/' ? State::Code : c == '*' ? State::CommentEnd : State::Comment;
        break;
      case State::Number:
        if (continuesNumber(c)) {
          number_ += c;
          break;
        }
        endNumber();
        state_ = State::Code;
        code(c);
        break;
      case State::Word:
        if (continuesWord(c)) {
          if (word_.size() <= SHOWN_TEXT) {
            word_ += c;  // enough to show it
          }
          break;
        }
        state_ = State::AfterWord;
        afterWord(c);
        break;
      case State::AfterWord:
        afterWord(c);
        break;
      case State::Code:
        code(c);
        break;
    }
    previous_ = c;
  }
}

void StepTextCheck::code(char c) {
  switch (c) {
    case '\'':
      state_ = State::String;
      return;
    case '/':
      state_ = State::CommentStart;
      return;
    case '(':
      if (++depth_ > MAX_STEP_NESTING) {
        flaw_ = "its parentheses nest deeper than " + std::to_string(MAX_STEP_NESTING) + " levels.";
        return;
      }
      itemsInList_[depth_] = 1;
      return;
    case ')':
      depth_ = depth_ > 0 ? depth_ - 1 : 0;
      return;
    case ',':
      if (depth_ > 0 && ++itemsInList_[depth_] > MAX_STEP_LIST_ITEMS) {
        flaw_ = "a list holds more than " + std::to_string(MAX_STEP_LIST_ITEMS) + " items.";
      }
      return;
    case ';':
      // An entity ends here whatever its parentheses said, as the reader takes it.
      depth_ = 0;
      return;
    default:
      if (isDigit(c) && startsToken(previous_)) {
        state_ = State::Number;
        number_.assign(1, c);
      } else if (isLetter(c) && startsWord(previous_)) {
        state_ = State::Word;
        // The sign or '#' before it belongs to what the file meant as a number.
        word_.assign(previous_ == '+' || previous_ == '-' || previous_ == '#' ? 1 : 0, previous_);
        word_ += c;
      }
      return;
  }
}

// A word names an entity type or a typed value, and an opening parenthesis follows it; one that a
// separator or the list's end follows stands where a value belongs.
void StepTextCheck::afterWord(char c) {
  if (isBlank(c)) {
    return;
  }
  state_ = State::Code;
  if (depth_ > 0 && (c == ',' || c == ')')) {
    flaw_ = "the word " + shortened(word_) + " stands where a value should be.";
    return;
  }
  code(c);
}

void StepTextCheck::endNumber() {
  if (overflowsDouble(number_)) {
    flaw_ = "the number " + shortened(number_) + " is beyond the range of a double.";
  }
}

std::optional<std::string> findStepTextFlaw(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  StepTextCheck check;
  std::vector<char> buffer(1 << 16);
  while (in && !check.flaw()) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    check.feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
  check.feed("\n");  // ends a number at the very end of the file
  return check.flaw();
}

}  // namespace host::occt
