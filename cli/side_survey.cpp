#include "side_survey.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <numeric>

#include "host/sim/wcs_axes.h"

namespace vantor::cli {

namespace {

constexpr double MM_PER_CM = 10.0;
constexpr double CM_PER_MM = 0.1;

const std::array<std::pair<Vec3, const char*>, 6> AXIS_SIDES{{{{1, 0, 0}, "+X"},
                                                              {{-1, 0, 0}, "-X"},
                                                              {{0, 1, 0}, "+Y"},
                                                              {{0, -1, 0}, "-Y"},
                                                              {{0, 0, 1}, "+Z"},
                                                              {{0, 0, -1}, "-Z"}}};

Vec3 vec_of(const host::core::Vector3D& v) {
  return {v.x(), v.y(), v.z()};
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 negated(const Vec3& v) {
  return {-v[0], -v[1], -v[2]};
}

std::string kind_of(std::size_t segment_count) {
  if (segment_count <= 1) {
    return "simple";
  }
  return segment_count == 2 ? "counterbore" : "stepped";
}

SurveyedHole surveyed(const host::sim::FoundHole& found) {
  SurveyedHole hole;
  hole.type = found.type;
  hole.thread = found.tapped ? found.threadDesignation : "";
  bool first = true;
  for (const auto& face : found.faces) {
    hole.face_tokens.push_back(face.entityToken);
    if (!face.isCylinder) {
      continue;
    }
    if (first) {
      for (std::size_t i = 0; i < 3; ++i) {
        hole.position_mm[i] = face.axisPoint[i] + face.top * face.axisDirection[i];
      }
      first = false;
    }
    hole.segments.push_back({face.radiusMm * 2.0, face.top - face.bottom});
  }
  hole.kind = kind_of(hole.segments.size());
  return hole;
}

// Model coordinates (cm) to the side's (mm).
Vec3 to_side(const SideView& side, const Vec3& model_cm) {
  const Vec3 y = cross(side.z_axis, side.x_axis);
  Vec3 offset{};
  for (std::size_t i = 0; i < 3; ++i) {
    offset[i] = model_cm[i] * MM_PER_CM - side.origin_mm[i];
  }
  const auto dot = [](const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  return {dot(offset, side.x_axis), dot(offset, y), dot(offset, side.z_axis)};
}

// A cut short of a full circle, as the side sees it; numbered after the holes.
SurveyedHole surveyed(const PartialCut& cut, const SideView& side) {
  SurveyedHole hole;
  hole.id = cut.id;
  hole.type = "Partial Hole";
  hole.kind = kind_of(1);
  hole.position_mm = to_side(side, cut.rim_centre_cm);
  hole.segments.push_back({cut.diameter_cm * MM_PER_CM, cut.depth_cm * MM_PER_CM});
  hole.through = cut.opens_both_ways;
  hole.arc_degrees = cut.arc_degrees;
  return hole;
}

// Numbers the holes so that a hole seen from two sides (sharing a face) gets one number, in the
// order first seen; marks those seen from two sides as through. Returns how many there are.
std::size_t number_holes(std::vector<SideView>& sides) {
  std::vector<std::size_t> parent;
  const auto root = [&parent](std::size_t at) {
    while (parent[at] != at) {
      at = parent[at] = parent[parent[at]];
    }
    return at;
  };
  std::map<std::string, std::size_t> hole_of_token;
  std::size_t count = 0;
  for (auto& side : sides) {
    for (auto& hole : side.holes) {
      hole.id = count++;
      parent.push_back(hole.id);
      for (const auto& token : hole.face_tokens) {
        const auto [found, inserted] = hole_of_token.try_emplace(token, hole.id);
        if (!inserted) {
          parent[root(hole.id)] = root(found->second);
        }
      }
    }
  }
  std::map<std::size_t, std::size_t> number_of_root;
  std::vector<std::size_t> sightings;
  for (auto& side : sides) {
    for (auto& hole : side.holes) {
      const auto [found, inserted] = number_of_root.try_emplace(root(hole.id), sightings.size());
      if (inserted) {
        sightings.push_back(0);
      }
      hole.id = found->second;
      ++sightings[hole.id];
    }
  }
  for (auto& side : sides) {
    for (auto& hole : side.holes) {
      hole.through = sightings[hole.id] > 1;
    }
  }
  // Partial cuts come numbered by the geometry; they follow the holes in the order first seen.
  std::map<std::size_t, std::size_t> number_of_cut;
  for (auto& side : sides) {
    for (auto& cut : side.partial_holes) {
      const auto [found, inserted] =
          number_of_cut.try_emplace(cut.id, sightings.size() + number_of_cut.size());
      cut.id = found->second;
    }
  }
  return sightings.size();
}

}  // namespace

std::vector<Vec3> side_directions(const PartGeometry& geometry) {
  std::vector<Vec3> directions;
  for (const auto& [direction, name] : AXIS_SIDES) {
    directions.push_back(direction);
  }
  for (const Vec3& axis : geometry.slanted_hole_axes()) {
    directions.push_back(axis);
    directions.push_back(negated(axis));
  }
  return directions;
}

std::string side_name(const Vec3& direction) {
  for (const auto& [axis, name] : AXIS_SIDES) {
    if (axis == direction) {
      return name;
    }
  }
  char text[96];
  std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f", direction[0], direction[1], direction[2]);
  return text;
}

std::optional<SideView> side_view(const PartGeometry& geometry, const Vec3& direction) {
  const auto axes = host::sim::completeWcsAxes(
      host::core::Vector3D(direction[0], direction[1], direction[2]), std::nullopt);
  SideView side;
  side.name = side_name(direction);
  side.z_axis = vec_of(axes.zAxis);
  side.x_axis = vec_of(axes.xAxis);
  const Frame frame{side.x_axis, cross(side.z_axis, side.x_axis), side.z_axis};
  const auto extent = geometry.extent(frame);
  if (!extent) {
    return std::nullopt;
  }
  const Vec3 corner{extent->low[0], extent->low[1], extent->high[2]};
  for (std::size_t i = 0; i < 3; ++i) {
    side.origin_mm[i] =
        (corner[0] * frame.x[i] + corner[1] * frame.y[i] + corner[2] * frame.z[i]) * MM_PER_CM;
  }
  return side;
}

void place_setup(host::sim::SimSetup& setup, const SideView& side) {
  setup.setWorkCoordinateSystem(
      host::core::Point3D(side.origin_mm[0] * CM_PER_MM, side.origin_mm[1] * CM_PER_MM,
                          side.origin_mm[2] * CM_PER_MM),
      host::core::Vector3D(side.x_axis[0], side.x_axis[1], side.x_axis[2]),
      host::core::Vector3D(side.z_axis[0], side.z_axis[1], side.z_axis[2]));
}

std::optional<HoleSurvey> survey_sides(HostSession& session, bool every_side) {
  const auto setup = session.active_setup();
  if (!setup) {
    std::cerr << "vantor: the part has no active setup to look at\n";
    return std::nullopt;
  }
  const PartGeometry geometry(setup->modelList());
  const std::vector<Vec3> directions =
      every_side ? side_directions(geometry) : std::vector<Vec3>{{0, 0, 1}, {0, 0, -1}};

  std::vector<SideView> sides;
  for (const Vec3& direction : directions) {
    auto side = side_view(geometry, direction);
    if (!side) {
      continue;
    }
    place_setup(*setup, *side);
    std::vector<host::sim::FoundHole> found;
    try {
      found = session.host().foundHoles();
    } catch (const host::sim::FoundHolesError& error) {
      std::cerr << "vantor: " << error.what() << '\n';
      return std::nullopt;
    }
    for (const auto& hole : found) {
      side->holes.push_back(surveyed(hole));
    }
    for (const auto& cut : geometry.partial_cuts(direction)) {
      side->partial_holes.push_back(surveyed(cut, *side));
    }
    sides.push_back(std::move(*side));
  }
  const std::size_t hole_count = number_holes(sides);

  // Only the sides shown take part in the plan.
  HoleSurvey survey;
  for (auto& side : sides) {
    const bool shown =
        every_side ? !side.holes.empty() || !side.partial_holes.empty() : side.name == "+Z";
    if (shown) {
      survey.sides.push_back(std::move(side));
    }
  }
  std::vector<std::vector<std::size_t>> reachable_from(hole_count);
  for (std::size_t s = 0; s < survey.sides.size(); ++s) {
    for (const auto& hole : survey.sides[s].holes) {
      reachable_from[hole.id].push_back(s);
    }
  }
  survey.plan = plan_setups(survey.sides.size(), reachable_from);
  return survey;
}

}  // namespace vantor::cli
