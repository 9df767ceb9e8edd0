#include "drill_tip_room.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>

#include "materials/number_text.h"

namespace vantor::operations_detail {

namespace {

using host::core::Point3D;
using host::core::Vector3D;

constexpr double MM_PER_CM = 10.0;
constexpr double TIP_MARGIN_CM = TIP_MARGIN_MM / MM_PER_CM;
// Point angle of a drill whose library entry gives none, as the host's toolpaths take it.
constexpr double DEFAULT_DRILL_POINT_ANGLE_DEG = 118.0;
// Rays start this far (cm) above the bottom, inside the hole, so that they start in the air.
constexpr double RAY_START_CM = 0.005;
// Hits closer than this (cm) are one crossing: a ray through an edge meets both faces there.
constexpr double SAME_HIT_CM = 1e-5;
// A floor meets the hole's wall at its bottom: near the wall, a floor starts within this
// share of the radius below the bottom (a flat floor at once, a drill-point cone soon after).
constexpr double FLOOR_NEAR_WALL_SHARE = 0.1;
// Where the tip is checked: on the axis and on two circles at these shares of the drill's
// radius, the outer one close to the hole's wall.
constexpr double INNER_CIRCLE_SHARE = 0.5;
constexpr double NEAR_WALL_SHARE = 0.95;
constexpr int SAMPLE_DIRECTIONS = 8;

Vector3D scaled(const Vector3D& vector, double factor) {
  Vector3D result = vector.copy();
  result.scaleBy(factor);
  return result;
}

Point3D moved(const Point3D& point, const Vector3D& by) {
  return {point.x() + by.x(), point.y() + by.y(), point.z() + by.z()};
}

Vector3D unit(Vector3D vector, const char* what) {
  if (!vector.normalize()) {
    throw std::runtime_error(std::string("The ") + what + " has no direction");
  }
  return vector;
}

// The direction a hole of the setup is drilled in: against the setup's Z axis, in model space.
Vector3D drilling_direction(const SetupPtr& setup) {
  Point3D origin;
  Vector3D x_axis;
  Vector3D y_axis;
  Vector3D z_axis;
  setup->workCoordinateSystem().getAsCoordinateSystem(origin, x_axis, y_axis, z_axis);
  return scaled(unit(z_axis, "setup's Z axis"), -1.0);
}

struct DrillShape {
  double radius_cm;
  // Depth of the tip below the point where the full diameter begins, and how much shallower the
  // cone reaches per cm away from the axis.
  double tip_length_cm;
  double rise_per_cm;
};

DrillShape drill_shape(const ToolPtr& drill) {
  const auto parameters = drill->parameters();
  const auto diameter = parameters->itemByName("tool_diameter");
  if (!diameter) {
    throw std::runtime_error("The drill '" + drill->name() + "' has no diameter");
  }
  double angle = DEFAULT_DRILL_POINT_ANGLE_DEG * std::numbers::pi / 180.0;
  if (const auto point_angle = parameters->itemByName("tool_pointAngle")) {
    const double radians = parameter_number(point_angle);
    if (radians > 0.0 && radians < std::numbers::pi) {
      angle = radians;
    }
  }
  const double radius = parameter_number(diameter) / 2.0;
  const double rise = 1.0 / std::tan(angle / 2.0);
  return {radius, radius * rise, rise};
}

// The bottom of a hole's deepest segment: the point on its axis level with the deepest point of
// its edges, the axis pointing down the hole, and whether the part's outside lies right below
// (the faces beyond its bottom rim look down, away from the hole: a through hole's exit).
struct SegmentBottom {
  Point3D centre;
  Vector3D down;
  double radius_cm;
  bool opens_below = false;
};

// Edges this close (cm) to the deepest level of a segment form its bottom rim.
constexpr double RIM_LEVEL_CM = 1e-4;
// A face beyond the rim whose outward normal leans at least this much along the drilling
// direction is an underside of the part.
constexpr double LOOKS_DOWN = 0.5;

bool opens_below(const FacePtr& face, const std::vector<Ptr<host::fusion::BRepEdge>>& rim,
                 const Vector3D& down) {
  if (rim.empty()) {
    return false;
  }
  const std::string token = face->entityToken();
  for (const auto& edge : rim) {
    const Point3D on_rim = edge->pointOnEdge();
    for (const auto& beyond : edge->faces()) {
      if (beyond->entityToken() == token) {
        continue;
      }
      Vector3D normal;
      if (!beyond->evaluator()->getNormalAtPoint(on_rim, normal) || !normal.normalize() ||
          normal.dotProduct(down) < LOOKS_DOWN) {
        return false;
      }
    }
  }
  return true;
}

SegmentBottom segment_bottom(const FacePtr& face, const Vector3D& drilling) {
  const auto cylinder = host::core::Cylinder::cast(face ? face->geometry() : nullptr);
  if (!cylinder) {
    throw std::invalid_argument("A hole's deepest face is not cylindrical");
  }
  Vector3D down = unit(cylinder->axis(), "hole's axis");
  if (down.dotProduct(drilling) < 0.0) {
    down.scaleBy(-1.0);
  }
  const Point3D& origin = cylinder->origin();
  const auto edges = face->edges();
  std::vector<double> levels;
  double deepest = -std::numeric_limits<double>::infinity();
  for (const auto& edge : edges) {
    levels.push_back(origin.vectorTo(edge->pointOnEdge()).dotProduct(down));
    deepest = std::max(deepest, levels.back());
  }
  if (!std::isfinite(deepest)) {
    throw std::runtime_error("A hole's deepest face has no edges");
  }
  std::vector<Ptr<host::fusion::BRepEdge>> rim;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] >= deepest - RIM_LEVEL_CM) {
      rim.push_back(edges.item(i));
    }
  }
  return {moved(origin, scaled(down, deepest)), down, cylinder->radius(),
          opens_below(face, rim, down)};
}

// Depths (cm below the bottom) where a line parallel to the axis crosses the part's faces
// within `reach`, nearest first, crossings through an edge counted once.
std::vector<double> crossings(const Ptr<host::fusion::BRepBody>& body, const Point3D& on_bottom,
                              const Vector3D& down, double reach) {
  const Point3D start = moved(on_bottom, scaled(down, -RAY_START_CM));
  std::vector<Point3D> points;
  body->findBRepUsingRay(start, down, points, RAY_START_CM + reach);
  std::vector<double> depths;
  for (const Point3D& point : points) {
    const double depth = start.vectorTo(point).dotProduct(down) - RAY_START_CM;
    if (depths.empty() || depth - depths.back() > SAME_HIT_CM) {
      depths.push_back(depth);
    }
  }
  return depths;
}

struct SampleLine {
  double off_axis_cm;
  std::vector<double> depths;
};

// How deep (cm below the bottom) the tip of `drill` may go under this hole; nothing when the
// whole tip fits.
std::optional<double> tip_limit_cm(const FacePtr& deepest_face, const Vector3D& drilling,
                                   const DrillShape& drill) {
  if (!deepest_face) {
    return std::nullopt;  // nothing to measure from: the tip goes as it always has
  }
  const SegmentBottom bottom = segment_bottom(deepest_face, drilling);
  const auto body = deepest_face->body();
  if (bottom.opens_below || !body) {
    return std::nullopt;  // a through hole's tip comes out into the open, as it always has
  }
  // Only a face within the tip's reach plus the margin can stop it; a little more shows where
  // a floor starts near the wall.
  const double reach =
      drill.tip_length_cm + TIP_MARGIN_CM + FLOOR_NEAR_WALL_SHARE * bottom.radius_cm;
  const double sample_radius = std::min(drill.radius_cm, bottom.radius_cm);

  // Two directions across the axis.
  const Vector3D helper = std::fabs(bottom.down.x()) < 0.9 ? Vector3D(1, 0, 0) : Vector3D(0, 1, 0);
  const Vector3D across_u = unit(bottom.down.crossProduct(helper), "direction across the hole");
  const Vector3D across_v = bottom.down.crossProduct(across_u);

  std::vector<SampleLine> lines;
  lines.push_back({0.0, crossings(body, bottom.centre, bottom.down, reach)});
  std::size_t near_wall = 0;
  std::size_t floored_near_wall = 0;
  for (const double share : {INNER_CIRCLE_SHARE, NEAR_WALL_SHARE}) {
    const double off_axis = share * sample_radius;
    for (int k = 0; k < SAMPLE_DIRECTIONS; ++k) {
      const double phi = 2.0 * std::numbers::pi * k / SAMPLE_DIRECTIONS;
      const Vector3D offset(
          off_axis * (std::cos(phi) * across_u.x() + std::sin(phi) * across_v.x()),
          off_axis * (std::cos(phi) * across_u.y() + std::sin(phi) * across_v.y()),
          off_axis * (std::cos(phi) * across_u.z() + std::sin(phi) * across_v.z()));
      SampleLine line{off_axis, crossings(body, moved(bottom.centre, offset), bottom.down, reach)};
      if (share == NEAR_WALL_SHARE) {
        ++near_wall;
        if (!line.depths.empty() &&
            line.depths.front() <= FLOOR_NEAR_WALL_SHARE * bottom.radius_cm) {
          ++floored_near_wall;
        }
      }
      lines.push_back(std::move(line));
    }
  }

  // Below a floor the tip may cut the floor's material down to where it ends; below an open
  // bottom it must not reach the first face it meets.
  const bool has_floor = 2 * floored_near_wall > near_wall;
  const std::size_t limiting_crossing = has_floor ? 1 : 0;
  double allowed = std::numeric_limits<double>::infinity();
  for (const SampleLine& line : lines) {
    if (line.depths.size() <= limiting_crossing) {
      continue;
    }
    // The cone reaches less deep away from the axis.
    allowed = std::min(allowed, line.depths[limiting_crossing] - TIP_MARGIN_CM +
                                    line.off_axis_cm * drill.rise_per_cm);
  }
  if (allowed >= drill.tip_length_cm) {
    return std::nullopt;
  }
  return allowed;
}

}  // namespace

std::vector<TipGroup> split_by_tip_room(const std::vector<DrilledHole>& holes, const ToolPtr& drill,
                                        const SetupPtr& setup) {
  const Vector3D drilling = drilling_direction(setup);
  const DrillShape shape = drill_shape(drill);
  TipGroup through{std::nullopt, {}};
  // Deepest stop first: the stopped groups read from the least to the most lifted tip.
  std::map<double, Faces, std::greater<>> stopped;
  for (const DrilledHole& hole : holes) {
    const std::optional<double> limit_cm = tip_limit_cm(hole.deepest_face, drilling, shape);
    Faces& faces = limit_cm
                       // To the micrometre, so that holes of one depth share an operation.
                       ? stopped[std::round(*limit_cm * MM_PER_CM * 1000.0) / 1000.0]
                       : through.faces;
    faces.insert(faces.end(), hole.faces.begin(), hole.faces.end());
  }
  std::vector<TipGroup> groups;
  if (!through.faces.empty()) {
    groups.push_back(std::move(through));
  }
  for (auto& [depth_mm, faces] : stopped) {
    groups.push_back({depth_mm, std::move(faces)});
  }
  return groups;
}

namespace {

std::string tip_group_name(const std::string& name, const TipGroup& group) {
  if (!group.stopped_tip_depth_mm) {
    return name;
  }
  return name + " - tip held " + materials::number_text(TIP_MARGIN_MM) + " mm above the face below";
}

void add_deep_drilling_operation(const std::string& name, const ToolPtr& drill,
                                 const TipGroup& group, bool tip_through, const SetupPtr& setup,
                                 const MaterialRecord& material_db, const UiPtr& ui,
                                 const OperationsPtr& folder_ops,
                                 host::core::ObjectCollection& ops) {
  const InputPtr opIn = create_operation_input(setup, "drill", drill, tip_group_name(name, group));
  write_deep_drilling_settings(opIn, tip_through, group.faces);
  if (group.stopped_tip_depth_mm) {
    // Adding 0.0 keeps a depth of zero from being written as "-0.0".
    set_expression(opIn, "bottomHeight_offset",
                   materials::number_text(-*group.stopped_tip_depth_mm + 0.0) + " mm");
  }
  _apply_feeds_and_speeds(opIn, drill, material_db, "Drilling", ui);
  add_operation(folder_ops, opIn, ops);
}

}  // namespace

void add_deep_drilling_operations(const std::string& name, const ToolPtr& drill, bool is_through,
                                  const std::vector<DrilledHole>& holes, const SetupPtr& setup,
                                  const MaterialRecord& material_db, const UiPtr& ui,
                                  const OperationsPtr& folder_ops,
                                  host::core::ObjectCollection& ops) {
  if (!is_through) {
    TipGroup blind{std::nullopt, {}};
    for (const DrilledHole& hole : holes) {
      blind.faces.insert(blind.faces.end(), hole.faces.begin(), hole.faces.end());
    }
    add_deep_drilling_operation(name, drill, blind, false, setup, material_db, ui, folder_ops, ops);
    return;
  }
  for (const TipGroup& group : split_by_tip_room(holes, drill, setup)) {
    add_deep_drilling_operation(name, drill, group, !group.stopped_tip_depth_mm, setup, material_db,
                                ui, folder_ops, ops);
  }
}

}  // namespace vantor::operations_detail
