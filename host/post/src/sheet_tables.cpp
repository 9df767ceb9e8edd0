#include "sheet_tables.h"

#include <algorithm>
#include <string>

#include "host/post/gcode_number.h"
#include "host/post/setup_sheet.h"
#include "host/post/tool_numbers.h"
#include "markup_text.h"

namespace host::post::detail {

using cam::toolpath::CycleKind;
using cam::toolpath::GenerationResult;
using cam::toolpath::MoveKind;
using cam::toolpath::Toolpath;

namespace {

constexpr const char* kNone = "\u2014";  // an em dash where the data gives nothing

std::string mm(double value) {
  return fixedNumber(value, 3);
}

std::string lengthOrNone(double value) {
  return value > 0.0 ? mm(value) : kNone;
}

std::string toolLabel(long long number) {
  return "T" + std::to_string(number);
}

std::string cycleText(const Toolpath& path) {
  if (!path.cycle) {
    if (path.strategy == "thread") {
      return "helical thread milling";
    }
    if (path.strategy == "bore") {
      return "helical bore milling";
    }
    return markupText(path.strategy);
  }
  const auto& cycle = *path.cycle;
  switch (cycle.kind) {
    case CycleKind::Drilling:
      return "drilling";
    case CycleKind::CounterBoring:
      return "drilling, dwell " + fixedNumber(cycle.dwell, 2) + " s";
    case CycleKind::DeepDrilling:
      return "deep drilling, peck " + mm(cycle.peck);
    case CycleKind::ChipBreaking:
      return "chip breaking, peck " + mm(cycle.peck);
    case CycleKind::RightTapping:
      return "tapping, right hand";
    case CycleKind::LeftTapping:
      return "tapping, left hand";
  }
  return "";
}

// The feed the tool cuts at: the cycle's feed, or the fastest feed move of a milling path.
double cuttingFeed(const Toolpath& path) {
  if (path.cycle) {
    return path.cycle->feed;
  }
  double feed = 0.0;
  for (const auto& move : path.moves) {
    if (move.kind != MoveKind::Rapid) {
      feed = std::max(feed, move.feed);
    }
  }
  return feed;
}

std::string diametersText(const ProgramHole& hole, const HoleDescription* description) {
  std::string text;
  if (description != nullptr && !description->diameters.empty()) {
    for (const double diameter : description->diameters) {
      text += (text.empty() ? "\u00f8" : " / \u00f8") + mm(diameter);
    }
    return text;
  }
  return "\u00f8" + mm(2.0 * hole.radius);
}

}  // namespace

double programSeconds(const std::vector<GenerationResult>& operations,
                      const MachineModel& machine) {
  double total = toolChangeCount(operations) * machine.toolChangeSeconds;
  for (const GenerationResult& operation : operations) {
    if (operation.ok()) {
      total += machiningSeconds(*operation.toolpath, machine);
    }
  }
  return total;
}

void writeHoleTable(std::ostream& html, const std::vector<ProgramHole>& holes,
                    const std::vector<const HoleDescription*>& descriptions,
                    const std::vector<GenerationResult>& operations,
                    const std::vector<long long>& toolNumbers) {
  html << "<section id=\"holes\">\n<h2>Holes (" << holes.size() << ")</h2>\n"
       << "<table class=\"holes\">\n<thead><tr><th class=\"n\">No.</th><th class=\"n\">X</th>"
          "<th class=\"n\">Y</th><th class=\"n\">Top Z</th><th class=\"n\">Depth</th>"
          "<th>Diameter</th><th>Kind</th><th>Thread</th><th>Operations and tools</th></tr>"
          "</thead>\n<tbody id=\"hole-rows\">\n";
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const ProgramHole& hole = holes[i];
    const HoleDescription* description = descriptions[i];
    const double top = description ? description->top : hole.top;
    const double bottom = description ? description->bottom : hole.bottom;
    const std::string kind =
        description ? description->kind : cam::toolpath::machiningKindLabel(hole.kind);
    const std::string thread = description && !description->thread.empty()
                                   ? markupText(description->thread)
                                   : std::string(kNone);
    html << "<tr><td class=\"n\">" << i + 1 << "</td><td class=\"n\">" << mm(hole.at.x)
         << "</td><td class=\"n\">" << mm(hole.at.y) << "</td><td class=\"n\">" << mm(top)
         << "</td><td class=\"n\">" << mm(top - bottom) << "</td><td>"
         << diametersText(hole, description) << "</td><td>" << markupText(kind) << "</td><td>"
         << thread << "</td><td>";
    for (std::size_t k = 0; k < hole.operations.size(); ++k) {
      const std::size_t index = hole.operations[k];
      html << (k == 0 ? "" : " \u2192 ") << "<b>" << toolLabel(toolNumbers[index]) << "</b> "
           << markupText(operations[index].operationName);
    }
    html << "</td></tr>\n";
  }
  html << "</tbody>\n</table>\n</section>\n";
}

void writeToolTable(std::ostream& html, const std::vector<GenerationResult>& operations,
                    const std::vector<long long>& toolNumbers) {
  html << "<section id=\"tools\">\n<h2>Tools to load</h2>\n"
       << "<table class=\"tools\">\n<thead><tr><th>Tool</th><th>Type</th><th>Name</th>"
          "<th class=\"n\">\u00f8 mm</th><th class=\"n\">Flutes</th>"
          "<th class=\"n\">Flute length</th><th class=\"n\">Overall length</th>"
          "<th class=\"n\">Stick-out</th><th>Operations</th></tr></thead>\n"
          "<tbody id=\"tool-rows\">\n";
  for (const std::size_t i : firstOperationPerTool(operations, toolNumbers)) {
    const auto& tool = operations[i].toolpath->tool;
    html << "<tr><td class=\"t\"><b>" << toolLabel(toolNumbers[i]) << "</b></td><td>"
         << markupText(tool.type) << "</td><td>" << markupText(tool.name) << "</td><td class=\"n\">"
         << mm(tool.diameter) << "</td><td class=\"n\">"
         << (tool.flutes > 0 ? std::to_string(tool.flutes) : kNone) << "</td><td class=\"n\">"
         << lengthOrNone(tool.fluteLength) << "</td><td class=\"n\">"
         << lengthOrNone(tool.overallLength) << "</td><td class=\"n\">"
         << lengthOrNone(tool.bodyLength) << "</td><td>";
    bool first = true;
    for (std::size_t k = i; k < operations.size(); ++k) {
      if (operations[k].ok() && toolNumbers[k] == toolNumbers[i]) {
        html << (first ? "" : "; ") << markupText(operations[k].operationName);
        first = false;
      }
    }
    html << "</td></tr>\n";
  }
  html << "</tbody>\n</table>\n</section>\n";
}

double writeOperationTable(std::ostream& html, const std::vector<GenerationResult>& operations,
                           const std::vector<long long>& toolNumbers, const MachineModel& machine) {
  html << "<section id=\"operations\">\n<h2>Operations</h2>\n"
       << "<table class=\"operations\">\n<thead><tr><th class=\"n\">No.</th><th>Operation</th>"
          "<th>Tool</th><th>Cycle</th><th class=\"n\">Spindle rpm</th>"
          "<th class=\"n\">Feed mm/min</th><th class=\"n\">Holes</th><th class=\"n\">Time</th>"
          "</tr></thead>\n<tbody id=\"operation-rows\">\n";
  double total = 0.0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const GenerationResult& operation = operations[i];
    html << "<tr><td class=\"n\">" << i + 1 << "</td><td>" << markupText(operation.operationName)
         << "</td>";
    if (!operation.ok()) {
      html << "<td colspan=\"6\" class=\"missing\">not machined: " << markupText(operation.error)
           << "</td></tr>\n";
      continue;
    }
    const Toolpath& path = *operation.toolpath;
    const double seconds = machiningSeconds(path, machine);
    total += seconds;
    html << "<td class=\"t\"><b>" << toolLabel(toolNumbers[i]) << "</b></td><td>" << cycleText(path)
         << "</td><td class=\"n\">" << fixedNumber(path.spindleSpeed, 0) << "</td><td class=\"n\">"
         << fixedNumber(cuttingFeed(path), 0) << "</td><td class=\"n\">" << path.holes.size()
         << "</td><td class=\"n\">" << durationText(seconds) << "</td></tr>\n";
  }
  const int changes = toolChangeCount(operations);
  const double changeSeconds = changes * machine.toolChangeSeconds;
  html << "</tbody>\n<tfoot>\n<tr><td></td><td colspan=\"6\">Tool changes: " << changes
       << " \u00d7 " << fixedNumber(machine.toolChangeSeconds, 0) << " s</td><td class=\"n\">"
       << durationText(changeSeconds) << "</td></tr>\n"
       << "<tr class=\"total\"><td></td><td colspan=\"6\">Estimated machining time (rapids at "
       << fixedNumber(machine.rapidRate, 0)
       << " mm/min, feeds as programmed, dwells included)</td><td class=\"n\">"
       << durationText(total + changeSeconds) << "</td></tr>\n</tfoot>\n</table>\n</section>\n";
  return total + changeSeconds;
}

}  // namespace host::post::detail
