#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::occt {

// Flaws of a STEP file's text that OpenCASCADE's reader does not survive in reasonable time or
// stack, found by one linear pass over the bytes (strings and comments skipped):
// - parentheses nested deeper than MAX_STEP_NESTING (its parser recurses once per level; real
//   files nest a handful of levels),
// - a list of more than MAX_STEP_LIST_ITEMS items (the parser takes quadratic time in a list's
//   length; the longest lists of real files, B-spline poles and knots, hold thousands),
// - a number too large for a double (1.E309 becomes infinity, and healing or merging a shape with
//   an infinite coordinate runs without end),
// - a bare word where a value belongs, such as INF, NAN or 1.#INF in a list of numbers (no value
//   of the format is a word standing alone; the reader skips it and leaves the number it was to
//   read undefined, on which the translation of an edge can loop without end).
// The flaw, in words for an error message, or nothing when none is found.
inline constexpr int MAX_STEP_NESTING = 1000;
inline constexpr std::size_t MAX_STEP_LIST_ITEMS = 1'000'000 / 10;
std::optional<std::string> findStepTextFlaw(const std::filesystem::path& file);

// The same check over text in memory, which may arrive in pieces: feed them in order, then ask.
class StepTextCheck {
 public:
  void feed(std::string_view text);
  std::optional<std::string> flaw() const { return flaw_; }

 private:
  enum class State { Code, String, CommentStart, Comment, CommentEnd, Number, Word, AfterWord };
  void code(char c);
  void endNumber();
  void afterWord(char c);

  State state_ = State::Code;
  int depth_ = 0;
  std::string number_;
  std::string word_;
  char previous_ = '\n';
  // Items so far of each open list, by depth.
  std::size_t itemsInList_[MAX_STEP_NESTING + 2] = {};
  std::optional<std::string> flaw_;
};

}  // namespace host::occt
