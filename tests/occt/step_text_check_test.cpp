// The text check before a STEP translation: the flaws OpenCASCADE's reader does not survive are
// found in one pass, whatever pieces the text arrives in; everything a real file holds passes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "step_text_check.h"

namespace occt_test {
namespace {

using host::occt::StepTextCheck;

std::optional<std::string> flawOf(const std::string& text, std::size_t piece) {
  StepTextCheck check;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    check.feed(std::string_view(text).substr(at, piece));
  }
  check.feed("\n");
  return check.flaw();
}

struct Case {
  const char* what;
  std::string text;
  std::optional<std::string> flaw;
};

std::string nested(int depth) {
  return "#1=A(" + std::string(static_cast<std::size_t>(depth), '(') +
         std::string(static_cast<std::size_t>(depth), ')') + ");";
}

std::string listOf(std::size_t items) {
  std::string text = "#1=CARTESIAN_POINT('',(";
  for (std::size_t i = 0; i < items; ++i) {
    text += i == 0 ? "1." : ",1.";
  }
  return text + "));";
}

TEST(StepTextCheck, FindsWhatTheReaderCannotSurviveAndPassesTheRest) {
  const std::string tooDeep = "its parentheses nest deeper than 1000 levels.";
  const std::string tooLong = "a list holds more than 100000 items.";
  const Case cases[] = {
      {"ordinary entities", "#12=CARTESIAN_POINT('',(0.,-1.5E2,1.7976931348623157E308));", {}},
      {"tiny numbers underflow harmlessly", "#1=A((1.E-400,0.));", {}},
      {"a number beyond a double", "#1=CARTESIAN_POINT('',(1.E309,0.,0.));",
       "the number 1.E309 is beyond the range of a double."},
      {"a negative one, by digits alone", "#1=A((-" + std::string(320, '9') + ".));",
       "the number " + std::string(40, '9') + "... is beyond the range of a double."},
      {"at the very end of the text", "#1=A(1.E999",
       "the number 1.E999 is beyond the range of a double."},
      {"numbers in strings and comments are text", "#1=A('1.E309',/* 1.E309 ((( */2.);", {}},
      {"a quote doubled inside a string", "#1=A('it''s (((',1.);", {}},
      {"digits of names and references", "#1=A(#1E999,ABC1E999(2.));", {}},
      {"a word in place of a number", "#1=DIRECTION('',(INF,0.));",
       "the word INF stands where a value should be."},
      {"its sign and blanks around it", "#1=A((0., -NAN\n));",
       "the word -NAN stands where a value should be."},
      {"after a number's point", "#1=A((1.#INF,0.));",
       "the word #INF stands where a value should be."},
      {"a long word is shown shortened", "#1=A(" + std::string(50, 'X') + ");",
       "the word " + std::string(40, 'X') + "... stands where a value should be."},
      {"type names, typed values, enumerations and the header's words",
       "HEADER;FILE_SCHEMA(('AP214'));ENDSEC;DATA;#1=(LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT "
       "(.MILLI.,.METRE.));#2=A(LENGTH_MEASURE(1.),'INF',.INF.,*,$);",
       {}},
      {"1000 levels", nested(999), {}},
      {"1001 levels", nested(1000), tooDeep},
      {"an entity's end closes its parentheses", "#1=A((((;\n#2=B(" + nested(998).substr(3), {}},
      {"100000 items", listOf(100'000), {}},
      {"100001 items", listOf(100'001), tooLong},
  };
  for (const Case& test : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, test.text.size() + 1}) {
      EXPECT_EQ(flawOf(test.text, piece), test.flaw) << test.what << ", pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace occt_test
