#include "holes_report.h"

#include <cmath>

#include "host/post/gcode_number.h"
#include "printable_text.h"

namespace vantor::cli {

namespace {

// Lengths to the micrometre, angles to a thousandth of a degree: what a program needs, and
// stable from run to run.
double rounded(double value) {
  const double r = std::round(value * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

nlohmann::ordered_json triple(const Vec3& v) {
  return nlohmann::ordered_json::array({rounded(v[0]), rounded(v[1]), rounded(v[2])});
}

std::string mm(double value) {
  return host::post::fixedNumber(value, 3);
}

const std::string* setup_of(const HoleSurvey& survey, const SurveyedHole& hole) {
  if (hole.id >= survey.plan.side_of_hole.size() || survey.plan.sides.empty()) {
    return nullptr;
  }
  return &survey.sides[survey.plan.side_of_hole[hole.id]].name;
}

nlohmann::ordered_json hole_json(const HoleSurvey& survey, const SurveyedHole& hole, bool partial) {
  nlohmann::ordered_json segments = nlohmann::ordered_json::array();
  for (const auto& segment : hole.segments) {
    segments.push_back(
        {{"diameter", rounded(segment.diameter_mm)}, {"depth", rounded(segment.depth_mm)}});
  }
  const std::string* setup = partial ? nullptr : setup_of(survey, hole);
  nlohmann::ordered_json json{{"id", hole.id + 1},
                              {"type", hole.type},
                              {"kind", hole.kind},
                              {"thread", nullptr},
                              {"position", triple(hole.position_mm)},
                              {"segments", std::move(segments)},
                              {"through", hole.through},
                              {"reachable", true},
                              {"setup", nullptr},
                              {"arc_degrees", rounded(hole.arc_degrees)}};
  if (!hole.thread.empty()) {
    json["thread"] = hole.thread;
  }
  if (setup != nullptr) {
    json["setup"] = *setup;
  }
  if (partial) {
    json["id"] = nullptr;  // never machined, so never counted among the holes
    json["reachable"] = false;
  }
  return json;
}

// "ø11.000 x 6.500 / ø6.600 x 13.500 mm": each segment's diameter and depth.
std::string segments_text(const SurveyedHole& hole) {
  std::string text;
  for (const auto& segment : hole.segments) {
    text += (text.empty() ? "ø" : " / ø") + mm(segment.diameter_mm) + " x " + mm(segment.depth_mm);
  }
  return text + " mm";
}

std::string position_text(const SurveyedHole& hole) {
  return "X " + mm(hole.position_mm[0]) + " Y " + mm(hole.position_mm[1]) + " Z " +
         mm(hole.position_mm[2]);
}

}  // namespace

void print_hole_survey(std::ostream& out, const std::string& part_name, const HoleSurvey& survey) {
  out << "Holes of " << printable(part_name)
      << " by side (mm, from the corner of the part's box at the lowest X, Y and the top Z of "
         "each side)\n";
  for (const auto& side : survey.sides) {
    out << side.name << ": " << side.holes.size() << " holes reachable\n";
    for (const auto& hole : side.holes) {
      const std::string* setup = setup_of(survey, hole);
      out << "  #" << hole.id + 1 << "  " << hole.kind
          << (hole.thread.empty() ? "" : " " + hole.thread) << "  " << position_text(hole) << "  "
          << segments_text(hole) << "  " << (hole.through ? "through" : "blind")
          << (setup != nullptr && *setup == side.name ? "  (made here)" : "") << '\n';
    }
    for (const auto& hole : side.partial_holes) {
      out << "  partial, not machined: " << hole.kind << "  " << position_text(hole) << "  "
          << segments_text(hole) << "  arc " << host::post::fixedNumber(hole.arc_degrees, 1)
          << "°\n";
    }
  }
  out << "Setups needed: " << survey.plan.sides.size();
  if (!survey.plan.sides.empty()) {
    out << " (";
    for (std::size_t i = 0; i < survey.plan.sides.size(); ++i) {
      out << (i == 0 ? "" : ", ") << survey.sides[survey.plan.sides[i]].name << ' '
          << survey.plan.hole_counts[i] << " holes";
    }
    out << ')';
  }
  out << '\n';
}

nlohmann::ordered_json hole_survey_json(const std::string& part_name, const HoleSurvey& survey) {
  nlohmann::ordered_json sides = nlohmann::ordered_json::array();
  for (const auto& side : survey.sides) {
    nlohmann::ordered_json holes = nlohmann::ordered_json::array();
    for (const auto& hole : side.holes) {
      holes.push_back(hole_json(survey, hole, false));
    }
    nlohmann::ordered_json partial = nlohmann::ordered_json::array();
    for (const auto& hole : side.partial_holes) {
      partial.push_back(hole_json(survey, hole, true));
    }
    sides.push_back({{"side", side.name},
                     {"z_axis", triple(side.z_axis)},
                     {"x_axis", triple(side.x_axis)},
                     {"origin", triple(side.origin_mm)},
                     {"holes_reachable", side.holes.size()},
                     {"holes", std::move(holes)},
                     {"partial_holes", std::move(partial)}});
  }
  nlohmann::ordered_json setups = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < survey.plan.sides.size(); ++i) {
    setups.push_back(
        {{"side", survey.sides[survey.plan.sides[i]].name}, {"holes", survey.plan.hole_counts[i]}});
  }
  return {{"part", part_name},
          {"units", "mm"},
          {"sides", std::move(sides)},
          {"setups", std::move(setups)}};
}

}  // namespace vantor::cli
