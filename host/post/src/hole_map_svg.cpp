#include "host/post/hole_map_svg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "host/post/gcode_number.h"
#include "markup_text.h"

namespace host::post {

namespace {

using detail::characterCount;
using detail::markupText;

constexpr double kMargin = 24.0;
constexpr double kTitleHeight = 30.0;
// Room for the overall dimensions left of and below the part.
constexpr double kDimensionRoom = 46.0;
constexpr double kLegendWidth = 200.0;  // at least
// Room per character of a legend line at its font size (13 px sans-serif), generously.
constexpr double kLegendCharWidth = 8.0;
constexpr double kAxisLength = 44.0;  // pixels of the work zero's X and Y arrows

std::string n(double value) {
  return fixedNumber(value, 2);
}

struct Bounds {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  void add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void add(const std::vector<Polyline>& lines) {
    for (const Polyline& line : lines) {
      for (const Point2& p : line) {
        add(p.x, p.y);
      }
    }
  }
  bool empty() const { return !(maxX >= minX); }
};

// Millimetres of the WCS to pixels of the picture (Y down).
struct Placement {
  Bounds bounds;
  double scale = 1.0;
  double left = 0.0;
  double top = 0.0;
  double x(double mm) const { return left + (mm - bounds.minX) * scale; }
  double y(double mm) const { return top + (bounds.maxY - mm) * scale; }
};

void writePath(std::ostream& svg, const std::vector<Polyline>& lines, const Placement& at) {
  svg << "<path d=\"";
  for (const Polyline& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      svg << (i == 0 ? "M" : " L") << n(at.x(line[i].x)) << " " << n(at.y(line[i].y));
    }
    svg << " ";
  }
  svg << "\"/>\n";
}

// The part's overall size as dimension lines below and left of it.
void writeDimensions(std::ostream& svg, const Bounds& part, const Placement& at) {
  if (part.empty()) {
    return;
  }
  const double x0 = at.x(part.minX);
  const double x1 = at.x(part.maxX);
  const double y0 = at.y(part.maxY);
  const double y1 = at.y(part.minY);
  const double below = at.y(at.bounds.minY) + 26.0;
  const double beside = at.x(at.bounds.minX) - 26.0;
  svg << "<g id=\"dimensions\" stroke=\"#555\" stroke-width=\"0.75\" fill=\"#555\" "
         "font-family=\"sans-serif\" font-size=\"12\">\n";
  svg << "<path fill=\"none\" d=\"M" << n(x0) << " " << n(below - 6) << " V" << n(below + 6) << " M"
      << n(x1) << " " << n(below - 6) << " V" << n(below + 6) << " M" << n(x0) << " " << n(below)
      << " H" << n(x1) << " M" << n(beside - 6) << " " << n(y0) << " H" << n(beside + 6) << " M"
      << n(beside - 6) << " " << n(y1) << " H" << n(beside + 6) << " M" << n(beside) << " " << n(y0)
      << " V" << n(y1) << "\"/>\n";
  svg << "<text id=\"width\" stroke=\"none\" text-anchor=\"middle\" x=\"" << n((x0 + x1) / 2.0)
      << "\" y=\"" << n(below + 16.0) << "\">" << fixedNumber(part.maxX - part.minX, 2)
      << " mm</text>\n";
  const double middle = (y0 + y1) / 2.0;
  svg << "<text id=\"height\" stroke=\"none\" text-anchor=\"middle\" x=\"" << n(beside - 8.0)
      << "\" y=\"" << n(middle) << "\" transform=\"rotate(-90 " << n(beside - 8.0) << " "
      << n(middle) << ")\">" << fixedNumber(part.maxY - part.minY, 2) << " mm</text>\n";
  svg << "</g>\n";
}

// The work zero as the usual quartered circle, with the X axis to the right and Y up.
void writeWorkZero(std::ostream& svg, const Placement& at) {
  const double x = at.x(0.0);
  const double y = at.y(0.0);
  svg << "<g id=\"work-zero\" font-family=\"sans-serif\" font-size=\"12\" "
         "font-weight=\"bold\">\n";
  svg << "<path stroke=\"#c00000\" stroke-width=\"1.5\" fill=\"none\" d=\"M" << n(x) << " " << n(y)
      << " H" << n(x + kAxisLength) << " M" << n(x + kAxisLength - 7) << " " << n(y - 4) << " L"
      << n(x + kAxisLength) << " " << n(y) << " L" << n(x + kAxisLength - 7) << " " << n(y + 4)
      << "\"/>\n";
  svg << "<path stroke=\"#008000\" stroke-width=\"1.5\" fill=\"none\" d=\"M" << n(x) << " " << n(y)
      << " V" << n(y - kAxisLength) << " M" << n(x - 4) << " " << n(y - kAxisLength + 7) << " L"
      << n(x) << " " << n(y - kAxisLength) << " L" << n(x + 4) << " " << n(y - kAxisLength + 7)
      << "\"/>\n";
  svg << "<text fill=\"#c00000\" x=\"" << n(x + kAxisLength + 3) << "\" y=\"" << n(y + 4)
      << "\">X</text>\n";
  svg << "<text fill=\"#008000\" x=\"" << n(x - 4) << "\" y=\"" << n(y - kAxisLength - 4)
      << "\">Y</text>\n";
  svg << "<circle cx=\"" << n(x) << "\" cy=\"" << n(y)
      << "\" r=\"7\" fill=\"white\" stroke=\"black\" stroke-width=\"1\"/>\n";
  svg << "<path fill=\"black\" d=\"M" << n(x) << " " << n(y) << " H" << n(x + 7) << " A7 7 0 0 0 "
      << n(x) << " " << n(y - 7) << " Z M" << n(x) << " " << n(y) << " H" << n(x - 7)
      << " A7 7 0 0 0 " << n(x) << " " << n(y + 7) << " Z\"/>\n";
  svg << "</g>\n";
}

}  // namespace

std::string holeMapSvg(const HoleMap& map) {
  Bounds part;
  part.add(map.outline.visible);
  part.add(map.outline.hidden);
  Placement at;
  at.bounds = part;
  for (const MapHole& hole : map.holes) {
    at.bounds.add(hole.at.x - hole.radius, hole.at.y - hole.radius);
    at.bounds.add(hole.at.x + hole.radius, hole.at.y + hole.radius);
  }
  if (at.bounds.empty()) {
    at.bounds.add(0.0, 0.0);
    at.bounds.add(100.0, 100.0);
  }
  at.bounds.add(0.0, 0.0);  // the work zero is always in the picture
  const double spanX = std::max(at.bounds.maxX - at.bounds.minX, 1.0);
  const double spanY = std::max(at.bounds.maxY - at.bounds.minY, 1.0);
  at.scale = map.drawingWidth / std::max(spanX, spanY);
  at.left = kMargin + kDimensionRoom;
  at.top = kMargin + kTitleHeight + kAxisLength / 2.0;

  std::vector<std::size_t> counts(map.categories.size(), 0);
  for (const MapHole& hole : map.holes) {
    if (hole.category < counts.size()) {
      ++counts[hole.category];
    }
  }
  std::size_t legendRows = 0;
  double legendWidth = kLegendWidth;
  for (std::size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] == 0) {
      continue;
    }
    ++legendRows;
    const std::string line = map.categories[c].label + " (" + std::to_string(counts[c]) + ")";
    legendWidth = std::max(legendWidth, 20.0 + kLegendCharWidth * characterCount(line));
  }

  const double legendX = at.left + spanX * at.scale + kAxisLength + kMargin;
  const double width = legendX + legendWidth + kMargin;
  const double height = std::max(at.top + spanY * at.scale + kDimensionRoom + kMargin,
                                 2.0 * kMargin + 60.0 + 22.0 * legendRows);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n(width) << "\" height=\""
      << n(height) << "\" viewBox=\"0 0 " << n(width) << " " << n(height) << "\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg << "<text x=\"" << n(kMargin) << "\" y=\"" << n(kMargin + 8.0)
      << "\" font-family=\"sans-serif\" font-size=\"16\">" << markupText(map.title) << "</text>\n";

  svg << "<g id=\"hidden\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.75\" "
         "stroke-dasharray=\"4 3\">\n";
  if (!map.outline.hidden.empty()) {
    writePath(svg, map.outline.hidden, at);
  }
  svg << "</g>\n";
  svg << "<g id=\"outline\" fill=\"none\" stroke=\"black\" stroke-width=\"1.25\" "
         "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  if (!map.outline.visible.empty()) {
    writePath(svg, map.outline.visible, at);
  }
  svg << "</g>\n";
  writeDimensions(svg, part, at);

  const double fontSize = 12.0;
  svg << "<g id=\"holes\" font-family=\"sans-serif\" font-size=\"" << n(fontSize) << "\">\n";
  for (const MapHole& hole : map.holes) {
    const std::string colour =
        hole.category < map.categories.size() ? map.categories[hole.category].colour : "gray";
    const double r = std::max(hole.radius * at.scale, 2.0);
    svg << "<circle cx=\"" << n(at.x(hole.at.x)) << "\" cy=\"" << n(at.y(hole.at.y)) << "\" r=\""
        << n(r) << "\" fill=\"" << markupText(colour)
        << "\" class=\"hole\" fill-opacity=\"0.8\" stroke=\"black\" stroke-width=\"0.5\"";
    if (hole.note.empty()) {
      svg << "/>\n";
    } else {
      svg << "><title>" << markupText(hole.note) << "</title></circle>\n";
    }
    if (hole.number > 0) {
      svg << "<text x=\"" << n(at.x(hole.at.x) + r + 1.0) << "\" y=\""
          << n(at.y(hole.at.y) - r - 1.0) << "\">" << hole.number << "</text>\n";
    }
  }
  svg << "</g>\n";
  writeWorkZero(svg, at);

  svg << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg << "<text x=\"" << n(legendX) << "\" y=\"" << n(kMargin + kTitleHeight)
      << "\">Legend</text>\n";
  double y = kMargin + kTitleHeight + 22.0;
  for (std::size_t c = 0; c < map.categories.size(); ++c) {
    if (counts[c] == 0) {
      continue;
    }
    svg << "<circle cx=\"" << n(legendX + 7.0) << "\" cy=\"" << n(y - 4.0) << "\" r=\"6\" fill=\""
        << markupText(map.categories[c].colour) << "\" stroke=\"black\" stroke-width=\"0.5\"/>\n";
    svg << "<text x=\"" << n(legendX + 20.0) << "\" y=\"" << n(y) << "\">"
        << markupText(map.categories[c].label) << " (" << counts[c] << ")</text>\n";
    y += 22.0;
  }
  svg << "</g>\n</svg>\n";
  return svg.str();
}

}  // namespace host::post
