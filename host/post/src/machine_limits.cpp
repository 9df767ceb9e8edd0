#include "host/post/machine_limits.h"

#include <algorithm>

#include "host/post/gcode_number.h"

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::MoveKind;
using cam::toolpath::Toolpath;

namespace {

double highestFeed(const Toolpath& path) {
  double highest = path.cycle ? path.cycle->feed : 0.0;
  for (const auto& move : path.moves) {
    if (move.kind != MoveKind::Rapid) {
      highest = std::max(highest, move.feed);
    }
  }
  return highest;
}

void scale(Toolpath& path, double factor) {
  path.spindleSpeed *= factor;
  if (path.cycle) {
    path.cycle->feed *= factor;
  }
  for (auto& move : path.moves) {
    move.feed *= factor;
  }
}

std::string note(const Toolpath& path, const MachineDefinition& machine, double feed,
                 double factor) {
  std::string why;
  if (path.spindleSpeed > machine.maxSpindleRpm) {
    why = "spindle " + fixedNumber(path.spindleSpeed, 0) + " rpm above the " + machine.name +
          " machine's " + fixedNumber(machine.maxSpindleRpm, 0) + " rpm";
  } else {
    why = "feed " + fixedNumber(feed, 1) + " mm/min above the " + machine.name + " machine's " +
          fixedNumber(machine.maxFeed, 1) + " mm/min";
  }
  return path.operationName + ": " + why + "; spindle " +
         fixedNumber(path.spindleSpeed * factor, 0) + " rpm and feeds x" + fixedNumber(factor, 3) +
         ", same feed per tooth";
}

}  // namespace

LimitedOperations withinMachineLimits(const std::vector<GenerationResult>& operations,
                                      const MachineDefinition& machine) {
  LimitedOperations limited{operations, {}};
  for (GenerationResult& operation : limited.operations) {
    if (!operation.ok()) {
      continue;
    }
    Toolpath& path = *operation.toolpath;
    const double feed = highestFeed(path);
    double factor = 1.0;
    if (path.spindleSpeed > machine.maxSpindleRpm) {
      factor = machine.maxSpindleRpm / path.spindleSpeed;
    }
    if (feed * factor > machine.maxFeed) {
      factor = machine.maxFeed / feed;
    }
    if (factor < 1.0) {
      limited.notes.push_back(note(path, machine, feed, factor));
      scale(path, factor);
    }
  }
  return limited;
}

}  // namespace host::post
