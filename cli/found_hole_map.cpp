#include "found_hole_map.h"

#include "host/cam/machining_engine.h"
#include "host/cam/toolpath/hole_grouping.h"
#include "host/post/gcode_number.h"

namespace vantor::cli {

namespace {

constexpr double MM_PER_CM = 10.0;

enum Category : std::size_t { SIMPLE, COUNTERBORE, TAPPED, TAPPED_COUNTERBORE };

std::vector<host::post::MapCategory> categories() {
  return {{SIMPLE_HOLE_LABEL, "#1f77b4"},
          {COUNTERBORE_LABEL, "#d62728"},
          {TAPPED_HOLE_LABEL, "#2ca02c"},
          {TAPPED_COUNTERBORE_LABEL, "#9467bd"}};
}

// The add-in's own classification: its type text starts with "Counterbore" for a stepped hole.
std::size_t category_of(const host::sim::FoundHole& hole) {
  const bool counterbore = hole.type.rfind(COUNTERBORE_LABEL, 0) == 0;
  if (hole.tapped) {
    return counterbore ? TAPPED_COUNTERBORE : TAPPED;
  }
  return counterbore ? COUNTERBORE : SIMPLE;
}

// The hole as a drill cycle finds it: its faces' segments merged into one hole; the top
// segment's face comes first, so the first merged hole is the one that opens.
std::optional<host::cam::toolpath::Hole> merged_hole_of(const host::sim::FoundHole& hole) {
  std::vector<host::cam::toolpath::HoleSegment> segments;
  for (const auto& face : hole.faces) {
    if (face.isCylinder) {
      segments.push_back(host::cam::holeSegmentOf(face));
    }
  }
  const auto merged = host::cam::toolpath::groupHoles(segments, true);
  if (merged.empty()) {
    return std::nullopt;
  }
  return merged.front();
}

std::optional<host::post::Point2> opening_of(const host::sim::FoundHole& hole) {
  const auto merged = merged_hole_of(hole);
  if (!merged) {
    return std::nullopt;
  }
  return merged->axis;
}

// "Simple Hole" of "Simple Hole (Thread Match: M6x1.0)": the kind without the thread.
std::string kind_of(const host::sim::FoundHole& hole) {
  const auto bracket = hole.type.find(" (");
  return bracket == std::string::npos ? hole.type : hole.type.substr(0, bracket);
}

// "3: Counterbore: ø11.000 / ø6.600 mm at X 80.000 Y 15.000", the report's wording.
std::string note_of(int number, const host::sim::FoundHole& hole, const host::post::Point2& at) {
  std::string note = std::to_string(number) + ": " + hole.type + ":";
  for (std::size_t i = 0; i < hole.diametersCm.size(); ++i) {
    note += (i == 0 ? " ø" : " / ø") + host::post::fixedNumber(hole.diametersCm[i] * MM_PER_CM, 3);
  }
  return note + " mm at X " + host::post::fixedNumber(at.x, 3) + " Y " +
         host::post::fixedNumber(at.y, 3);
}

}  // namespace

host::post::HoleMap found_hole_map(const std::string& title, const host::post::PartOutline& outline,
                                   const std::vector<host::sim::FoundHole>& holes) {
  host::post::HoleMap map;
  map.title = title;
  map.outline = outline;
  map.categories = categories();
  int number = 0;
  for (const auto& hole : holes) {
    ++number;
    const auto at = opening_of(hole);
    if (!at || hole.diametersCm.empty()) {
      continue;
    }
    // The widest segment is what a person sees from above.
    const double radius = hole.diametersCm.front() * MM_PER_CM / 2.0;
    map.holes.push_back({*at, radius, category_of(hole), number, note_of(number, hole, *at)});
  }
  return map;
}

}  // namespace vantor::cli

namespace vantor::cli {

std::vector<host::post::HoleDescription> hole_descriptions(
    const std::vector<host::sim::FoundHole>& holes) {
  std::vector<host::post::HoleDescription> descriptions;
  descriptions.reserve(holes.size());
  for (const auto& hole : holes) {
    const auto merged = merged_hole_of(hole);
    if (!merged) {
      continue;
    }
    host::post::HoleDescription& description = descriptions.emplace_back();
    description.at = merged->axis;
    description.top = merged->top;
    description.bottom = merged->bottom;
    for (const double diameter : hole.diametersCm) {
      description.diameters.push_back(diameter * MM_PER_CM);
    }
    description.kind = kind_of(hole);
    description.thread = hole.threadDesignation;
  }
  return descriptions;
}

}  // namespace vantor::cli
