#include "dialect.h"

#include <array>
#include <cstdio>

namespace host::post::detail {

namespace {

// The codes a post of ours may write: motion, dwell, plane, units, home return, cutter and
// length compensation, machine coordinates, work offset, drilling cycles, absolute and
// incremental, feed per minute, cycle retract; program stop, spindle, tool change, coolant,
// program end.
const std::set<int> kIsoG = {0,  1,  2,  3,  4,  17, 21, 28, 40, 43, 49, 53, 54,
                             73, 74, 80, 81, 82, 83, 84, 90, 91, 94, 98, 99};
const std::set<int> kIsoM = {0, 3, 4, 5, 6, 7, 8, 9, 30};

std::set<int> with(std::set<int> codes, std::initializer_list<int> more) {
  codes.insert(more);
  return codes;
}

const std::array<DialectWords, 5>& allDialects() {
  static const std::array<DialectWords, 5> dialects = {{
      {.dialect = Dialect::Fanuc,
       .name = "fanuc",
       .programNumber = true,
       .programNumberDigits = 4,
       .maxProgramNumber = 9999,
       .percentFraming = true,
       .semicolonComments = false,
       .paddedCodes = true,
       .toolChangeWord = true,
       .toolLengthWord = true,
       .cannedCycles = true,
       .dwellMilliseconds = true,
       .cycleDwellCarriesOver = false,
       .rigidTap = RigidTapWord::M29,
       .gCodes = kIsoG,
       .mCodes = with(kIsoM, {29})},
      // Haas reads M29 as an output relay and taps rigidly with G84 alone; a dwell's P with a
      // decimal point is in seconds; M88/M89 switch the coolant through the spindle.
      {.dialect = Dialect::Haas,
       .name = "haas",
       .programNumber = true,
       .programNumberDigits = 5,
       .maxProgramNumber = 99999,
       .percentFraming = true,
       .semicolonComments = false,
       .paddedCodes = true,
       .toolChangeWord = true,
       .toolLengthWord = true,
       .cannedCycles = true,
       .dwellMilliseconds = false,
       .cycleDwellCarriesOver = false,
       .rigidTap = RigidTapWord::Implicit,
       .gCodes = kIsoG,
       .mCodes = with(kIsoM, {88, 89})},
      // LinuxCNC taps with a floating holder in G84 (rigid tapping is G33.1, which we do not
      // write).
      {.dialect = Dialect::LinuxCnc,
       .name = "linuxcnc",
       .programNumber = false,
       .programNumberDigits = 0,
       .maxProgramNumber = 0,
       .percentFraming = true,
       .semicolonComments = false,
       .paddedCodes = true,
       .toolChangeWord = true,
       .toolLengthWord = true,
       .cannedCycles = true,
       .dwellMilliseconds = false,
       .cycleDwellCarriesOver = true,
       .rigidTap = RigidTapWord::None,
       .gCodes = kIsoG,
       .mCodes = kIsoM},
      {.dialect = Dialect::Mach3,
       .name = "mach3",
       .programNumber = false,
       .programNumberDigits = 0,
       .maxProgramNumber = 0,
       .percentFraming = false,
       .semicolonComments = false,
       .paddedCodes = true,
       .toolChangeWord = true,
       .toolLengthWord = true,
       .cannedCycles = true,
       .dwellMilliseconds = false,
       .cycleDwellCarriesOver = true,
       .rigidTap = RigidTapWord::None,
       .gCodes = kIsoG,
       .mCodes = kIsoM},
      // GRBL has no tool changer, no tool table and no drilling cycles.
      {.dialect = Dialect::Grbl,
       .name = "grbl",
       .programNumber = false,
       .programNumberDigits = 0,
       .maxProgramNumber = 0,
       .percentFraming = false,
       .semicolonComments = true,
       .paddedCodes = false,
       .toolChangeWord = false,
       .toolLengthWord = false,
       .cannedCycles = false,
       .dwellMilliseconds = false,
       .cycleDwellCarriesOver = false,
       .rigidTap = RigidTapWord::None,
       .gCodes = {0, 1, 2, 3, 4, 17, 21, 28, 40, 49, 53, 54, 80, 90, 91, 94},
       .mCodes = {0, 3, 4, 5, 7, 8, 9, 30}},
  }};
  return dialects;
}

}  // namespace

const DialectWords& dialectWords(Dialect dialect) {
  for (const DialectWords& words : allDialects()) {
    if (words.dialect == dialect) {
      return words;
    }
  }
  return allDialects().front();
}

std::string code(const DialectWords& words, char letter, int number) {
  char text[16];
  std::snprintf(text, sizeof text, words.paddedCodes ? "%c%02d" : "%c%d", letter, number);
  return text;
}

}  // namespace host::post::detail
