#include "host/post/hole_map_svg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "host/post/gcode_number.h"

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::MachiningKind;

namespace {

constexpr double kDrawingWidth = 800.0;  // pixels of the part's view
constexpr double kMargin = 24.0;
constexpr double kLegendWidth = 200.0;  // at least
// Room per character of a legend line at its font size (13 px sans-serif), generously.
constexpr double kLegendCharWidth = 8.0;

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Characters of UTF-8 text: every byte that does not continue a character.
std::size_t characterCount(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  }));
}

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
  bool empty() const { return !(maxX >= minX); }
};

}  // namespace

std::string holeMapSvg(const HoleMap& map) {
  Bounds bounds;
  for (const auto& loop : map.outline) {
    for (const Point2& p : loop) {
      bounds.add(p.x, p.y);
    }
  }
  for (const MapHole& hole : map.holes) {
    bounds.add(hole.at.x - hole.radius, hole.at.y - hole.radius);
    bounds.add(hole.at.x + hole.radius, hole.at.y + hole.radius);
  }
  if (bounds.empty()) {
    bounds.add(0.0, 0.0);
    bounds.add(100.0, 100.0);
  }
  const double spanX = std::max(bounds.maxX - bounds.minX, 1.0);
  const double spanY = std::max(bounds.maxY - bounds.minY, 1.0);
  const double scale = kDrawingWidth / std::max(spanX, spanY);
  auto px = [&](double x) { return kMargin + (x - bounds.minX) * scale; };
  auto py = [&](double y) { return kMargin + 30.0 + (bounds.maxY - y) * scale; };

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

  const double width = 2.0 * kMargin + spanX * scale + legendWidth;
  const double height =
      std::max(2.0 * kMargin + 30.0 + spanY * scale, 2.0 * kMargin + 60.0 + 22.0 * legendRows);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n(width) << "\" height=\""
      << n(height) << "\" viewBox=\"0 0 " << n(width) << " " << n(height) << "\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg << "<text x=\"" << n(kMargin) << "\" y=\"" << n(kMargin + 8.0)
      << "\" font-family=\"sans-serif\" font-size=\"16\">" << escaped(map.title) << "</text>\n";

  svg << "<g id=\"outline\" fill=\"#f4f4f4\" stroke=\"black\" stroke-width=\"1.5\" "
         "fill-rule=\"evenodd\">\n";
  if (!map.outline.empty()) {
    svg << "<path d=\"";
    for (const auto& loop : map.outline) {
      for (std::size_t i = 0; i < loop.size(); ++i) {
        svg << (i == 0 ? "M" : " L") << n(px(loop[i].x)) << " " << n(py(loop[i].y));
      }
      svg << " Z ";
    }
    svg << "\"/>\n";
  }
  svg << "</g>\n";

  const double fontSize = 11.0;
  svg << "<g id=\"holes\" font-family=\"sans-serif\" font-size=\"" << n(fontSize) << "\">\n";
  for (const MapHole& hole : map.holes) {
    const std::string colour =
        hole.category < map.categories.size() ? map.categories[hole.category].colour : "gray";
    const double r = std::max(hole.radius * scale, 2.0);
    svg << "<circle cx=\"" << n(px(hole.at.x)) << "\" cy=\"" << n(py(hole.at.y)) << "\" r=\""
        << n(r) << "\" fill=\"" << colour << "\" stroke=\"black\" stroke-width=\"0.5\"";
    if (hole.note.empty()) {
      svg << "/>\n";
    } else {
      svg << "><title>" << escaped(hole.note) << "</title></circle>\n";
    }
    if (hole.number > 0) {
      svg << "<text x=\"" << n(px(hole.at.x) + r + 1.0) << "\" y=\"" << n(py(hole.at.y) - r - 1.0)
          << "\">" << hole.number << "</text>\n";
    }
  }
  svg << "</g>\n";

  const double legendX = 2.0 * kMargin + spanX * scale;
  svg << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg << "<text x=\"" << n(legendX) << "\" y=\"" << n(kMargin + 30.0) << "\">Legend</text>\n";
  double y = kMargin + 52.0;
  for (std::size_t c = 0; c < map.categories.size(); ++c) {
    if (counts[c] == 0) {
      continue;
    }
    svg << "<circle cx=\"" << n(legendX + 7.0) << "\" cy=\"" << n(y - 4.0) << "\" r=\"6\" fill=\""
        << map.categories[c].colour << "\" stroke=\"black\" stroke-width=\"0.5\"/>\n";
    svg << "<text x=\"" << n(legendX + 20.0) << "\" y=\"" << n(y) << "\">"
        << escaped(map.categories[c].label) << " (" << counts[c] << ")</text>\n";
    y += 22.0;
  }
  svg << "</g>\n</svg>\n";
  return svg.str();
}

HoleMap holeMapOfProgram(const std::string& title, const std::vector<std::vector<Point2>>& outline,
                         const std::vector<GenerationResult>& operations) {
  // Categories in legend order; a hole takes the highest-ranked kind that machines it.
  const std::vector<std::pair<MachiningKind, const char*>> kinds = {
      {MachiningKind::Bore, "#d62728"},    {MachiningKind::ThreadMill, "#9467bd"},
      {MachiningKind::Tap, "#2ca02c"},     {MachiningKind::Drill, "#1f77b4"},
      {MachiningKind::Chamfer, "#ff7f0e"}, {MachiningKind::SpotDrill, "#7f7f7f"},
  };
  HoleMap map;
  map.title = title;
  map.outline = outline;
  for (const auto& [kind, colour] : kinds) {
    map.categories.push_back({cam::toolpath::machiningKindLabel(kind), colour});
  }
  auto rank = [&](MachiningKind kind) {
    std::size_t i = 0;
    while (kinds[i].first != kind) {
      ++i;
    }
    return i;
  };

  // Holes of different operations are the same hole when their axes meet within 0.01 mm.
  std::map<std::pair<long long, long long>, std::size_t> byPosition;
  for (const GenerationResult& operation : operations) {
    if (!operation.ok()) {
      continue;
    }
    const std::size_t category = rank(operation.toolpath->kind);
    for (const auto& hole : operation.toolpath->holes) {
      const std::pair<long long, long long> key{std::llround(hole.at.x * 100.0),
                                                std::llround(hole.at.y * 100.0)};
      auto [it, added] = byPosition.emplace(key, map.holes.size());
      if (added) {
        map.holes.push_back(
            {hole.at, hole.radius, category, static_cast<int>(map.holes.size()) + 1, {}});
        continue;
      }
      MapHole& known = map.holes[it->second];
      known.radius = std::max(known.radius, hole.radius);
      known.category = std::min(known.category, category);
    }
  }
  return map;
}

}  // namespace host::post
