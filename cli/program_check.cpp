#include "program_check.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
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
  std::optional<verify::PartGrid> grid;
  std::set<std::pair<long long, long long>> filled_told;
  // Leaving a hole out changes the way between the others: the shortened toolpaths are checked
  // again until nothing more is left out.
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

    // Per operation, the holes to leave out, each with the first reason found.
    std::map<std::size_t, std::map<int, const verify::Violation*>> left_out;
    for (const verify::Violation& violation : violations) {
      const auto& path = *checked.toolpaths[violation.operation].toolpath;
      if (violation.hole >= 0 && violation.hole < static_cast<int>(path.holes.size())) {
        left_out[violation.operation].try_emplace(violation.hole, &violation);
      }
    }
    if (left_out.empty()) {
      return checked;
    }
    for (const auto& [operation, holes] : left_out) {
      GenerationResult& result = checked.toolpaths[operation];
      const auto& path = *result.toolpath;
      std::set<int> indices;
      for (const auto& [hole, violation] : holes) {
        indices.insert(hole);
        const MachinedHole& machined = path.holes[static_cast<std::size_t>(hole)];
        if (violation->cause == verify::ViolationCause::FilledHole) {
          if (filled_told
                  .insert(
                      {std::llround(machined.at.x * 1000.0), std::llround(machined.at.y * 1000.0)})
                  .second) {
            std::cerr << "vantor: " << hole_text(machined) << " is not machined: another body ('"
                      << printable(violation->body) << "') fills it\n";
          }
          continue;
        }
        std::cerr << "vantor: '" << printable(path.operationName) << "' leaves out "
                  << hole_text(machined) << ": " << printable(verify::violationText(*violation))
                  << '\n';
      }
      result.toolpath = verify::withoutHoles(path, indices);
      if (!result.toolpath) {
        result.error = "Every hole's cut would damage the part.";
      }
    }
    checked.holes_left_out = true;
  }
}

}  // namespace vantor::cli
