#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gcode_reader.h"

namespace toolpath_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const char* kGood =
    "%\nO1 (T)\nG90 G17 G21 G40 G49 G80 G94\nG53 G00 Z0.\nT1 M06\nS1000 M03\n"
    "G00 G54 X0.000 Y0.000\nG43 H1 Z20.000\nG99 G81 X0.000 Y0.000 Z-1.000 R15.000 F100.0\n"
    "X10.000 Y0.000\nG80\nG00 Z20.000\nG01 Z5.000 F50.0\nG03 X11.000 Y0.000 Z5.500 I0.500 J0.000\n"
    "G00 Z20.000\nM05\nG53 G00 Z0.\nM30\n%\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The reader the other tests rely on must refuse what a strict control refuses.
TEST(GCodeReader, RefusesWhatAStrictControlRefuses) {
  ASSERT_THAT(readProgram(kGood, 10.0).errors, IsEmpty());
  struct Case {
    const char* name;
    std::string program;
    const char* error;
  };
  const Case cases[] = {
      {"no G80 after a cycle", replaced(kGood, "G80\n", ""), "before G80"},
      {"motion before the spindle", replaced(kGood, "S1000 M03\n", "S1000\n"), "spindle"},
      {"cut before G43", replaced(kGood, "G43 H1 Z20.000", "G00 Z20.000"), "G43"},
      {"G43 with another tool's H", replaced(kGood, "G43 H1", "G43 H2"), "H"},
      {"unknown code", replaced(kGood, "G94", "G95"), "unknown code"},
      {"unknown word", replaced(kGood, "F100.0", "E100.0"), "unknown word"},
      {"exponent", replaced(kGood, "Z-1.000", "Z-1e-3"), "unreadable"},
      {"rapid across low", replaced(kGood, "G00 Z20.000\nM05", "G00 X50.000\nM05"),
       "below the safe height"},
      {"R below the part", replaced(kGood, "R15.000", "R5.000"), "R plane"},
      {"arc off its circle", replaced(kGood, "X11.000 Y0.000 Z5.500", "X12.000 Y0.000 Z5.500"),
       "off its circle"},
      {"tool change with the spindle on", replaced(kGood, "M05\n", "T2 M06\nM05\n"),
       "spindle running"},
      {"no M30", replaced(kGood, "M30\n", ""), "M30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto errors = readProgram(c.program, 10.0).errors;
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const auto& e : errors)
      found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << errors.front();
  }
}

}  // namespace
}  // namespace toolpath_test
