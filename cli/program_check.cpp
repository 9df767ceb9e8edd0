#include "program_check.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "host/cam/verify/checker.h"
#include "host/cam/verify/hole_removal.h"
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

}  // namespace

CheckedToolpaths check_toolpaths(const host::sim::SimSetup& setup,
                                 const std::vector<GenerationResult>& toolpaths,
                                 const std::vector<host::cam::tools::ToolRecord>& library) {
  CheckedToolpaths checked{toolpaths, false};
  std::vector<verify::CheckedOperation> operations;
  std::vector<verify::Motion> motions;
  for (std::size_t i = 0; i < toolpaths.size(); ++i) {
    if (toolpaths[i].ok()) {
      operations.push_back(
          {toolpaths[i].operationName, cutter_of(toolpaths[i].toolpath->tool, library)});
      const auto moves = verify::motionsOf(*toolpaths[i].toolpath, i);
      motions.insert(motions.end(), moves.begin(), moves.end());
    } else {
      operations.push_back(
          {toolpaths[i].operationName, verify::cutterOf(host::cam::toolpath::ToolData{})});
    }
  }
  if (motions.empty()) {
    return checked;
  }
  verify::PartGrid grid(setup_bodies_in_wcs(setup));
  const std::vector<verify::Violation> violations = verify::checkMotions(grid, operations, motions);

  // Per operation, the holes to leave out, each with the first (deepest-found) reason.
  std::map<std::size_t, std::map<int, const verify::Violation*>> left_out;
  std::set<std::pair<long long, long long>> filled_told;
  for (const verify::Violation& violation : violations) {
    const auto& path = *toolpaths[violation.operation].toolpath;
    if (violation.hole < 0 || violation.hole >= static_cast<int>(path.holes.size())) {
      continue;  // moves between holes: the holes themselves are checked where they are cut
    }
    auto& holes = left_out[violation.operation];
    if (!holes.count(violation.hole)) {
      holes[violation.hole] = &violation;
    }
  }
  for (const auto& [operation, holes] : left_out) {
    const auto& path = *toolpaths[operation].toolpath;
    std::set<int> indices;
    for (const auto& [hole, violation] : holes) {
      indices.insert(hole);
      const MachinedHole& machined = path.holes[static_cast<std::size_t>(hole)];
      if (violation->cause == verify::ViolationCause::FilledHole) {
        const std::pair<long long, long long> key{std::llround(machined.at.x * 1000.0),
                                                  std::llround(machined.at.y * 1000.0)};
        if (filled_told.insert(key).second) {
          std::cerr << "vantor: " << hole_text(machined) << " is not machined: another body ('"
                    << printable(violation->body) << "') fills it\n";
        }
        continue;
      }
      std::cerr << "vantor: '" << printable(path.operationName) << "' leaves out "
                << hole_text(machined) << ": " << printable(verify::violationText(*violation))
                << '\n';
    }
    GenerationResult& result = checked.toolpaths[operation];
    result.toolpath = verify::withoutHoles(path, indices);
    if (!result.toolpath) {
      result.error = "Every hole's cut would damage the part.";
    }
    checked.holes_left_out = true;
  }
  return checked;
}

}  // namespace vantor::cli
