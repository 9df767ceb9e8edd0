#include "program_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "host/cam/verify/checker.h"
#include "host/cam/verify/hole_removal.h"
#include "host/cam/verify/tip_lift.h"
#include "printable_text.h"
#include "setup_bodies.h"

namespace vantor::cli {

namespace verify = host::cam::verify;
using host::cam::toolpath::GenerationResult;
using host::cam::toolpath::MachinedHole;

namespace {

std::string hole_text(const MachinedHole& hole) {
  char text[96];
  std::snprintf(text, sizeof text, "the hole at X%.3f Y%.3f (\xC3\xB8%.3f mm)", hole.at.x,
                hole.at.y, 2.0 * hole.radius);
  return text;
}

verify::Cutter cutter_of(const host::cam::toolpath::ToolData& tool,
                         const std::vector<host::cam::tools::ToolRecord>& library) {
  const auto listed = verify::cutterOfNumber(library, tool.number);
  // A library tool of another size under the same number is not the tool that was planned.
  if (listed && std::abs(2.0 * listed->radius - tool.diameter) < 1e-6) {
    return *listed;
  }
  return verify::cutterOf(tool);
}

// Where a hole is, to the micrometre: the same hole from one round of checks to the next, when
// other holes left out have moved its index.
using HolePlace = std::pair<long long, long long>;
HolePlace place_of(const MachinedHole& hole) {
  return {std::llround(hole.at.x * 1000.0), std::llround(hole.at.y * 1000.0)};
}

// A drill whose point would only break through the floor under the hole has its tip stopped
// higher there, once per hole and operation; true when it was, with one line on stderr.
bool lift_tip(GenerationResult& result, std::size_t operation, int hole,
              const std::vector<const verify::Violation*>& violations,
              std::set<std::pair<std::size_t, HolePlace>>& lifted) {
  double deepest = 0.0;
  for (const verify::Violation* violation : violations) {
    if (violation->cause != verify::ViolationCause::ThroughFloor ||
        violation->part != verify::CutterPart::Cutting || violation->rapid) {
      return false;
    }
    deepest = std::max(deepest, violation->depth);
  }
  const auto& path = *result.toolpath;
  const MachinedHole& machined = path.holes[static_cast<std::size_t>(hole)];
  if (lifted.count({operation, place_of(machined)})) {
    return false;  // lifted once already and still through
  }
  auto held = verify::withTipLifted(path, hole, deepest);
  if (!held) {
    return false;
  }
  lifted.insert({operation, place_of(machined)});
  char stop[128];
  std::snprintf(stop, sizeof stop, "stops its tip %.3f mm higher (%.1f mm above the face below)",
                deepest + verify::kTipMarginAboveFace, verify::kTipMarginAboveFace);
  std::cerr << "vantor: '" << printable(path.operationName) << "' " << stop << " at "
            << hole_text(machined) << ": " << printable(verify::violationText(*violations.front()))
            << '\n';
  result.toolpath = std::move(held);
  return true;
}

}  // namespace

CheckedToolpaths check_toolpaths(const host::sim::SimSetup& setup,
                                 const std::vector<GenerationResult>& toolpaths,
                                 const std::vector<host::cam::tools::ToolRecord>& library) {
  CheckedToolpaths checked{toolpaths, false};
  std::optional<verify::PartGrid> grid;
  std::set<HolePlace> filled_told;
  std::set<std::pair<std::size_t, HolePlace>> tips_lifted;
  // Leaving a hole out changes the way between the others, and a tip held higher changes the
  // cut: the changed toolpaths are checked again until nothing more changes.
  while (true) {
    std::vector<verify::CheckedOperation> operations;
    std::vector<verify::Motion> motions;
    for (std::size_t i = 0; i < checked.toolpaths.size(); ++i) {
      const auto& result = checked.toolpaths[i];
      const auto& tool = result.ok() ? result.toolpath->tool : host::cam::toolpath::ToolData{};
      operations.push_back({result.operationName, cutter_of(tool, library)});
      if (result.ok()) {
        const auto moves = verify::motionsOf(*result.toolpath, i);
        motions.insert(motions.end(), moves.begin(), moves.end());
      }
    }
    if (motions.empty()) {
      return checked;
    }
    if (!grid) {
      grid.emplace(setup_bodies_in_wcs(setup));
    }
    const std::vector<verify::Violation> violations =
        verify::checkMotions(*grid, operations, motions);

    // Per operation and hole, the violations found, the first one first.
    std::map<std::size_t, std::map<int, std::vector<const verify::Violation*>>> found;
    for (const verify::Violation& violation : violations) {
      const auto& path = *checked.toolpaths[violation.operation].toolpath;
      if (violation.hole >= 0 && violation.hole < static_cast<int>(path.holes.size())) {
        found[violation.operation][violation.hole].push_back(&violation);
      }
    }
    if (found.empty()) {
      return checked;
    }
    bool any_left_out = false;
    for (const auto& [operation, holes] : found) {
      GenerationResult& result = checked.toolpaths[operation];
      std::set<int> indices;
      for (const auto& [hole, hole_violations] : holes) {
        if (lift_tip(result, operation, hole, hole_violations, tips_lifted)) {
          continue;  // checked again with the tip held higher
        }
        const auto& path = *result.toolpath;
        const verify::Violation* violation = hole_violations.front();
        indices.insert(hole);
        const MachinedHole& machined = path.holes[static_cast<std::size_t>(hole)];
        if (violation->cause == verify::ViolationCause::FilledHole) {
          if (filled_told.insert(place_of(machined)).second) {
            std::cerr << "vantor: " << hole_text(machined) << " is not machined: another body ('"
                      << printable(violation->body) << "') fills it\n";
          }
          continue;
        }
        std::cerr << "vantor: '" << printable(path.operationName) << "' leaves out "
                  << hole_text(machined) << ": " << printable(verify::violationText(*violation))
                  << '\n';
      }
      if (indices.empty()) {
        continue;
      }
      any_left_out = true;
      result.toolpath = verify::withoutHoles(*result.toolpath, indices);
      if (!result.toolpath) {
        result.error = "Every hole's cut would damage the part.";
      }
    }
    checked.holes_left_out = checked.holes_left_out || any_left_out;
  }
}

}  // namespace vantor::cli
