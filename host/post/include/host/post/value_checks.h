#pragma once

// Values no machine can run, refused before they reach a program: a 0.001 mm spot drill gives a
// spindle speed of tens of millions of rpm, a far-away origin coordinates of hundreds of digits.

#include <string>
#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

// Bounds beyond every machine this post writes for; a machine's own, tighter limits are its
// definition's business.
struct ValueBounds {
  double maxSpindleRpm = 100000.0;
  double maxFeed = 100000.0;         // mm/min
  double maxCoordinate = 1000000.0;  // mm from the work offset's origin
};

// Why the toolpath cannot be posted ("spindle speed S55704230 is beyond what any machine runs
// (at most 100000 rpm)"), or the empty text when every spindle speed, feed and coordinate
// lies within `bounds` and speeds and feeds are above zero.
std::string implausibleValue(const cam::toolpath::Toolpath& toolpath,
                             const ValueBounds& bounds = {});

// `operations` with every toolpath that has an implausible value taken out (its reason becomes
// the operation's error, so the program names it as not posted), and one warning per tool
// naming the tool and the value in `warnings`.
std::vector<cam::toolpath::GenerationResult> withoutImplausibleValues(
    std::vector<cam::toolpath::GenerationResult> operations, std::vector<std::string>& warnings,
    const ValueBounds& bounds = {});

}  // namespace host::post
