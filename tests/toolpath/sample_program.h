#pragma once

#include <vector>

#include "host/cam/toolpath/generate.h"
#include "operation_fixture.h"

namespace toolpath_test {

// A 10 mm plate (top at z = 10) with two plain 6.6 mm holes, two M8x1.25 holes (tapped), one
// M8x1.25 hole (thread-milled) and a 16 / 6.6 mm counterbore, programmed as the add-in sets it
// up, plus a drill too wide for its hole.
inline std::vector<OperationData> sampleOperations() {
  const HoleSegment plainA = face(10, 10, 10, 0, 6.6), plainB = face(40, 10, 10, 0, 6.6);
  const HoleSegment tapA = face(10, 40, 10, 0, 6.8), tapB = face(40, 40, 10, 0, 6.8);
  const HoleSegment milled = face(70, 40, 10, 0, 6.8);
  const HoleSegment boreTop = face(70, 10, 10, 4, 16.0), boreHole = face(70, 10, 4, 0, 6.6);

  std::vector<OperationData> ops;
  ops.push_back(spotOperation({plainA, plainB, boreTop, boreHole}));
  OperationData drill66 = drillOperation(6.6, true, {plainA, plainB, boreHole}, 2);
  drill66.breakThroughDepth = 0.5;
  ops.push_back(drill66);
  OperationData tooWide = drillOperation(10.0, true, {plainA}, 6);
  tooWide.name = "Drill too wide";
  ops.push_back(tooWide);
  OperationData spotTapped = spotOperation({tapA, tapB, milled});
  spotTapped.name = "Center Drill (Tapped Holes)";
  ops.push_back(spotTapped);
  ops.push_back(drillOperation(6.8, true, {tapA, tapB, milled}, 7));
  ops.push_back(tapOperation(8.0, 1.25, {tapA, tapB}));
  ops.push_back(threadOperation(5.0, 1.25, 0.6, {milled}));
  ops.push_back(boreOperation(8.0, true, {boreTop}));
  ops.push_back(boreOperation(8.0, false, {boreTop}));
  OperationData chamfer = spotOperation({plainA, plainB, tapA});
  chamfer.name = "Chamfer (G82) \u00f810.00 mm";
  chamfer.cycleType = "counter-boring";
  chamfer.dwellingPeriod = 2.0;
  chamfer.bottomHeight = {"to chamfer width", 0.0};
  ops.push_back(chamfer);
  return ops;
}

inline std::vector<host::cam::toolpath::GenerationResult> generateAll(
    const std::vector<OperationData>& ops) {
  std::vector<host::cam::toolpath::GenerationResult> results;
  for (const auto& op : ops) {
    results.push_back(host::cam::toolpath::generateToolpath(op));
  }
  return results;
}

}  // namespace toolpath_test
