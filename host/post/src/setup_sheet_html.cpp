#include "host/post/setup_sheet_html.h"

#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/post/program_holes.h"
#include "host/post/setup_sheet.h"
#include "host/post/tool_numbers.h"
#include "markup_text.h"
#include "position_key.h"
#include "sheet_tables.h"

namespace host::post {

namespace {

using detail::markupText;

// Nothing outside the page may load and no script may run, whatever a name holds; a browser
// reports a blocked attempt on its console.
constexpr const char* kContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:";

// Sized for the narrower and the shorter of A4 (210 x 297 mm) and Letter (216 x 279 mm) less
// the page margins, so that one sheet prints on both.
constexpr const char* kStyle = R"(@page { margin: 12mm; }
* { box-sizing: border-box; }
html { color: #000; background: #fff; }
body { font: 9pt/1.3 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; margin: 0 auto;
  max-width: 186mm; }
@media screen { body { padding: 6mm 0; } }
h1 { font-size: 15pt; margin: 0 0 2mm; }
h2 { font-size: 11pt; margin: 4mm 0 1.5mm; break-after: avoid; page-break-after: avoid; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 0.3mm solid #888; padding: 0.6mm 1.4mm; text-align: left; vertical-align: top;
  overflow-wrap: break-word; }
/* A name without spaces longer than its column still breaks rather than widening the table. */
table { table-layout: auto; }
td { word-break: normal; }
td:last-child { overflow-wrap: anywhere; }
th { background: #e8e8e8; font-weight: bold; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
thead { display: table-header-group; }
tfoot { display: table-row-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
table.heading th { width: 26mm; white-space: nowrap; }
td.t { white-space: nowrap; }
table.tools td:nth-child(2) { min-width: 16mm; }
table.tools td:nth-child(3) { min-width: 30mm; }
.missing { color: #a00000; }
tr.total td { font-weight: bold; }
#map { break-inside: avoid; page-break-inside: avoid; margin: 0; }
#map svg { display: block; width: 100%; height: auto; max-height: 110mm; }
table.holes, table.tools, table.operations { font-size: 8pt; }
)";

// The hole map's drawing scaled to the page's width: its numbers and legend print at about 7 pt.
constexpr double kSheetDrawingWidth = 520.0;

std::string orNone(const std::string& text) {
  return text.empty() ? "\u2014" : markupText(text);
}

// The heading's facts, two to a row so that the map and the holes get the page.
void writeHeading(std::ostream& html, const SheetHeading& heading, double seconds,
                  std::size_t holes) {
  std::vector<std::pair<std::string, std::string>> facts = {
      {"Part file", orNone(heading.partFile)},
      {"Program", heading.programNumber > 0 ? "O" + std::to_string(heading.programNumber) + ", " +
                                                  orNone(heading.programFile)
                                            : std::string("not written")},
      {"Setup", orNone(heading.setup)},
      {"Date", orNone(heading.date)},
      {"Material", orNone(heading.material)},
      {"Estimated time", "<b>" + durationText(seconds) + "</b>"},
  };
  if (!heading.machine.empty()) {
    facts.emplace_back("Machine", markupText(heading.machine));
  }
  facts.emplace_back("Holes", std::to_string(holes));
  html << "<header>\n<h1>Setup sheet: " << orNone(heading.partFile) << "</h1>\n"
       << "<table class=\"heading\">\n";
  for (std::size_t i = 0; i < facts.size(); i += 2) {
    html << "<tr><th>" << facts[i].first << "</th><td>" << facts[i].second << "</td>";
    if (i + 1 < facts.size()) {
      html << "<th>" << facts[i + 1].first << "</th><td>" << facts[i + 1].second << "</td>";
    }
    html << "</tr>\n";
  }
  html << "</table>\n</header>\n";
}

// Per program hole, the description at its position, or null.
std::vector<const HoleDescription*> matchDescriptions(
    const std::vector<ProgramHole>& holes, const std::vector<HoleDescription>& descriptions) {
  std::unordered_map<detail::PositionKey, const HoleDescription*, detail::PositionKeyHash>
      byPosition;
  for (const HoleDescription& description : descriptions) {
    byPosition.emplace(detail::PositionKey(description.at), &description);
  }
  std::vector<const HoleDescription*> matched;
  matched.reserve(holes.size());
  for (const ProgramHole& hole : holes) {
    const auto it = byPosition.find(detail::PositionKey(hole.at));
    matched.push_back(it == byPosition.end() ? nullptr : it->second);
  }
  return matched;
}

}  // namespace

std::string setupSheetHtml(const SheetContent& content) {
  const auto& operations = content.operations;
  const std::vector<long long> numbers = toolNumbers(operations);
  const std::vector<ProgramHole> holes = programHoles(operations);
  HoleMap map = holeMapOfProgram("", content.outline, operations);
  map.drawingWidth = kSheetDrawingWidth;

  std::ostringstream html;
  html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"" << kContentPolicy << "\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<title>Setup sheet: " << orNone(content.heading.partFile) << " \u2013 "
       << orNone(content.heading.setup) << "</title>\n<style>\n"
       << kStyle << "</style>\n</head>\n<body>\n";
  writeHeading(html, content.heading, detail::programSeconds(operations, content.machine),
               holes.size());
  html << "<section id=\"part\">\n<h2>Part seen from above along the setup's Z</h2>\n"
       << "<figure id=\"map\">\n"
       << holeMapSvg(map) << "</figure>\n</section>\n";
  detail::writeHoleTable(html, holes, matchDescriptions(holes, content.holes), operations, numbers);
  detail::writeToolTable(html, operations, numbers);
  detail::writeOperationTable(html, operations, numbers, content.machine);
  html << "</body>\n</html>\n";
  return html.str();
}

}  // namespace host::post
