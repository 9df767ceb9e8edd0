#pragma once

#include <set>
#include <string>

#include "host/post/machine_definition.h"

namespace host::post::detail {

// How a control taps in step with its spindle, if it can.
enum class RigidTapWord {
  None,      // no way: the definition may not ask for it
  M29,       // M29 S.. before the tapping cycle
  Implicit,  // the tapping cycle itself taps rigidly
};

// What a dialect's control reads, as the post needs to know it.
struct DialectWords {
  Dialect dialect;
  const char* name;
  bool programNumber;  // an O word names the program; elsewhere O starts a subroutine
  int programNumberDigits;
  int maxProgramNumber;
  bool percentFraming;
  bool semicolonComments;  // "; text" instead of "(TEXT)"
  bool paddedCodes;        // G00 and M03 rather than G0 and M3
  bool toolChangeWord;     // T.. M06
  bool toolLengthWord;     // G43 H..
  bool cannedCycles;
  bool dwellMilliseconds;  // P of a dwell in whole milliseconds, else in seconds
  // P of the drilling cycles carries over from one cycle to the next, even across G80, so that
  // a tapping cycle after a dwelling one would dwell at the bottom with the spindle reversed.
  bool cycleDwellCarriesOver;
  RigidTapWord rigidTap;
  std::set<int> gCodes;  // the G codes it knows
  std::set<int> mCodes;  // and the M codes
};

const DialectWords& dialectWords(Dialect dialect);

// "G00" or "G0", as the dialect writes codes.
std::string code(const DialectWords& words, char letter, int number);

}  // namespace host::post::detail
