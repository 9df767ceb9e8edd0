#include "part_geometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Cylinder.hxx>
#include <gp_Trsf.hxx>
#include <numbers>

#include "host/occt/brep.h"
#include "host/occt/placement.h"

namespace vantor::cli {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// The hole analysis takes an axis within about 0.81 degrees of the setup's Z as parallel.
constexpr double PARALLEL_DOT = 0.9999;
// Cylinders are told apart to 1e-5 cm in position and radius and 1e-6 in direction: the faces of
// one cylinder, split by the modeller, agree far closer than that.
constexpr double POSITION_STEP_CM = 1e-5;
constexpr double DIRECTION_STEP = 1e-6;
// A circle covered but for this much (radians) is whole.
constexpr double FULL_CIRCLE_SLACK = 1e-4;
// A direction no axis of a real part lies perpendicular to, to give each axis line one sign.
constexpr Vec3 SIGN_PROBE{0.5377, 0.6813, 0.4967};
// A face beside a hole's rim opens it towards a direction within 60 degrees of its normal.
constexpr double RIM_FACING_DOT = 0.5;

double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 unit(const Vec3& v) {
  const double length = std::sqrt(dot(v, v));
  return {v[0] / length, v[1] / length, v[2] / length};
}

Vec3 signed_once(const Vec3& direction) {
  const Vec3 d = unit(direction);
  return dot(d, SIGN_PROBE) < 0.0 ? Vec3{-d[0], -d[1], -d[2]} : d;
}

Vec3 vec_of(const gp_XYZ& xyz) {
  return {xyz.X(), xyz.Y(), xyz.Z()};
}

// Two axes across the unit direction `d`, the same for every face of one axis line.
std::array<Vec3, 2> across(const Vec3& d) {
  std::size_t least = 0;
  for (std::size_t i = 1; i < 3; ++i) {
    if (std::abs(d[i]) < std::abs(d[least])) {
      least = i;
    }
  }
  Vec3 e{0.0, 0.0, 0.0};
  e[least] = 1.0;
  const Vec3 rx = unit(cross(d, e));
  return {rx, cross(d, rx)};
}

std::int64_t step_of(double value, double step) {
  return static_cast<std::int64_t>(std::llround(value / step));
}

gp_Trsf model_to_frame(const Frame& frame) {
  gp_Trsf transform;
  transform.SetValues(frame.x[0], frame.x[1], frame.x[2], 0.0, frame.y[0], frame.y[1], frame.y[2],
                      0.0, frame.z[0], frame.z[1], frame.z[2], 0.0);
  return transform;
}

}  // namespace

double covered_angle(std::vector<std::array<double, 2>> arcs) {
  // Wrapped into [0, 2 pi), an arc over the wrap split in two.
  std::vector<std::array<double, 2>> flat;
  for (const auto& [start, end] : arcs) {
    if (end - start >= TWO_PI - FULL_CIRCLE_SLACK) {
      return TWO_PI;
    }
    const double from = std::fmod(std::fmod(start, TWO_PI) + TWO_PI, TWO_PI);
    const double to = from + (end - start);
    if (to > TWO_PI) {
      flat.push_back({from, TWO_PI});
      flat.push_back({0.0, to - TWO_PI});
    } else {
      flat.push_back({from, to});
    }
  }
  std::sort(flat.begin(), flat.end());
  double covered = 0.0;
  double reach = 0.0;
  for (const auto& [from, to] : flat) {
    const double start = std::max(from, reach);
    if (to > start) {
      covered += to - start;
      reach = to;
    }
  }
  return covered >= TWO_PI - FULL_CIRCLE_SLACK ? TWO_PI : covered;
}

std::size_t PartGeometry::CylinderKeyHash::operator()(const CylinderKey& key) const {
  std::size_t hash = static_cast<std::size_t>(key.radius);
  for (int i = 0; i < 3; ++i) {
    hash = hash * 1000003u ^ static_cast<std::size_t>(key.foot[i]);
    hash = hash * 1000003u ^ static_cast<std::size_t>(key.direction[i]);
  }
  return hash;
}

PartGeometry::CylinderKey PartGeometry::key_of(const Vec3& point, const Vec3& direction,
                                               double radius) {
  const Vec3 d = signed_once(direction);
  const double along = dot(point, d);
  const Vec3 foot{point[0] - along * d[0], point[1] - along * d[1], point[2] - along * d[2]};
  CylinderKey key{};
  key.radius = step_of(radius, POSITION_STEP_CM);
  for (std::size_t i = 0; i < 3; ++i) {
    key.foot[i] = step_of(foot[i], POSITION_STEP_CM);
    key.direction[i] = step_of(d[i], DIRECTION_STEP);
  }
  return key;
}

PartGeometry::PartGeometry(const std::vector<host::core::Ptr<host::core::Base>>& models) {
  for (const auto& model : models) {
    if (const auto body = host::fusion::BRepBody::cast(model)) {
      shapes_.push_back(host::occt::shapeOf(body));
    } else if (const auto occurrence = host::fusion::Occurrence::cast(model)) {
      const TopLoc_Location placement(
          host::occt::toTrsf(occurrence->transform(), "Occurrence.transform"));
      for (const auto& component_body : occurrence->bRepBodies()) {
        shapes_.push_back(host::occt::shapeOf(component_body).Moved(placement));
      }
    }
  }
  for (const TopoDS_Shape& shape : shapes_) {
    if (!shape.IsNull()) {
      add_cylinders(shape);
      add_rim_normals(shape);
    }
  }
}

void PartGeometry::add_cylinders(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    const BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Cylinder) {
      continue;
    }
    const gp_Cylinder cylinder = surface.Cylinder();
    const gp_Ax3& position = cylinder.Position();
    const Vec3 origin = vec_of(position.Location().XYZ());
    const Vec3 key_direction = signed_once(vec_of(position.Direction().XYZ()));
    const CylinderKey key = key_of(origin, key_direction, cylinder.Radius());

    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    // Concave when the face's outward normal (its orientation honoured) points to the axis.
    gp_Pnt point;
    gp_Vec du;
    gp_Vec dv;
    surface.D1((u0 + u1) / 2.0, (v0 + v1) / 2.0, point, du, dv);
    gp_Vec normal = du.Crossed(dv);
    if (face.Orientation() == TopAbs_REVERSED) {
      normal.Reverse();
    }
    const Vec3 radial{point.X() - origin[0], point.Y() - origin[1], point.Z() - origin[2]};
    const bool concave = dot(vec_of(normal.XYZ()), radial) < 0.0;

    // The face's angle span in the axis line's own frame: where u0 lies there, and which way
    // u turns.
    const auto [rx, ry] = across(key_direction);
    const Vec3 xd = vec_of(position.XDirection().XYZ());
    const Vec3 yd = vec_of(position.YDirection().XYZ());
    const Vec3 at_u0{std::cos(u0) * xd[0] + std::sin(u0) * yd[0],
                     std::cos(u0) * xd[1] + std::sin(u0) * yd[1],
                     std::cos(u0) * xd[2] + std::sin(u0) * yd[2]};
    const double start = std::atan2(dot(at_u0, ry), dot(at_u0, rx));
    const double span = std::min(u1 - u0, TWO_PI);
    const bool turns_forward = dot(cross(xd, yd), key_direction) > 0.0;

    // The face's extent along the axis line, measured from its point at parameter 0.
    const double sense = dot(vec_of(position.Direction().XYZ()), key_direction) > 0.0 ? 1.0 : -1.0;
    const double base = dot(origin, key_direction);
    const double from = base + sense * v0;
    const double to = base + sense * v1;
    auto [found, inserted] = cylinders_.try_emplace(key);
    Cylinder& entry = found->second;
    if (inserted) {
      entry.direction = key_direction;
      entry.radius = cylinder.Radius();
      for (std::size_t i = 0; i < 3; ++i) {
        entry.foot[i] = origin[i] - base * key_direction[i];
      }
      entry.low = std::min(from, to);
      entry.high = std::max(from, to);
      order_.push_back(key);
    }
    entry.low = std::min({entry.low, from, to});
    entry.high = std::max({entry.high, from, to});
    entry.concave = entry.concave || concave;
    entry.arcs.push_back(turns_forward ? std::array<double, 2>{start, start + span}
                                       : std::array<double, 2>{start - span, start});
  }
}

void PartGeometry::add_rim_normals(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    const BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Cylinder) {
      continue;
    }
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    if (u1 - u0 >= TWO_PI - FULL_CIRCLE_SLACK) {
      continue;  // a whole circle on its own: never partial
    }
    const gp_Cylinder cylinder = surface.Cylinder();
    const auto found =
        cylinders_.find(key_of(vec_of(cylinder.Location().XYZ()),
                               vec_of(cylinder.Axis().Direction().XYZ()), cylinder.Radius()));
    if (found == cylinders_.end()) {
      continue;
    }
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
      if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Circle ||
          !faces_of_edge.Contains(edge)) {
        continue;
      }
      for (const TopoDS_Shape& other : faces_of_edge.FindFromKey(edge)) {
        const TopoDS_Face& neighbour = TopoDS::Face(other);
        const BRepAdaptor_Surface beside(neighbour);
        if (neighbour.IsSame(face) || beside.GetType() == GeomAbs_Cylinder) {
          continue;
        }
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom2d_Curve) on_face =
            BRep_Tool::CurveOnSurface(edge, neighbour, first, last);
        if (on_face.IsNull()) {
          continue;
        }
        const gp_Pnt2d uv = on_face->Value((first + last) / 2.0);
        gp_Pnt point;
        gp_Vec du;
        gp_Vec dv;
        beside.D1(uv.X(), uv.Y(), point, du, dv);
        gp_Vec normal = du.Crossed(dv);
        if (normal.Magnitude() <= 0.0) {
          continue;
        }
        if (neighbour.Orientation() == TopAbs_REVERSED) {
          normal.Reverse();
        }
        normal.Normalize();
        found->second.rim_normals.push_back(vec_of(normal.XYZ()));
      }
    }
  }
}

std::optional<Extent> PartGeometry::extent(const Frame& frame) const {
  Bnd_Box box;
  const TopLoc_Location to_frame(model_to_frame(frame));
  for (const TopoDS_Shape& shape : shapes_) {
    if (!shape.IsNull()) {
      BRepBndLib::AddOptimal(shape.Moved(to_frame), box, false, false);
    }
  }
  if (box.IsVoid()) {
    return std::nullopt;
  }
  Extent extent{};
  box.Get(extent.low[0], extent.low[1], extent.low[2], extent.high[0], extent.high[1],
          extent.high[2]);
  return extent;
}

std::vector<Vec3> PartGeometry::slanted_hole_axes() const {
  std::vector<Vec3> axes;
  for (const CylinderKey& key : order_) {
    const Cylinder& cylinder = cylinders_.at(key);
    if (!cylinder.concave || covered_angle(cylinder.arcs) < TWO_PI) {
      continue;
    }
    const Vec3& d = cylinder.direction;
    const bool along_model_axis = std::abs(d[0]) >= PARALLEL_DOT ||
                                  std::abs(d[1]) >= PARALLEL_DOT || std::abs(d[2]) >= PARALLEL_DOT;
    const bool known = std::any_of(axes.begin(), axes.end(), [&](const Vec3& axis) {
      return std::abs(dot(axis, d)) >= PARALLEL_DOT;
    });
    if (!along_model_axis && !known) {
      axes.push_back(d);
    }
  }
  return axes;
}

std::vector<PartialCut> PartGeometry::partial_cuts(const Vec3& direction) const {
  std::vector<PartialCut> cuts;
  for (std::size_t id = 0; id < order_.size(); ++id) {
    const Cylinder& cylinder = cylinders_.at(order_[id]);
    const double along = dot(cylinder.direction, direction);
    if (!cylinder.concave || std::abs(along) < PARALLEL_DOT) {
      continue;
    }
    const double covered = covered_angle(cylinder.arcs);
    if (covered >= TWO_PI || covered < std::numbers::pi - FULL_CIRCLE_SLACK) {
      continue;
    }
    const auto opens_towards = [&cylinder](const Vec3& way) {
      return std::any_of(cylinder.rim_normals.begin(), cylinder.rim_normals.end(),
                         [&way](const Vec3& normal) { return dot(normal, way) > RIM_FACING_DOT; });
    };
    if (!opens_towards(direction)) {
      continue;
    }
    PartialCut cut;
    cut.id = id;
    const double top = along > 0.0 ? cylinder.high : cylinder.low;
    for (std::size_t i = 0; i < 3; ++i) {
      cut.rim_centre_cm[i] = cylinder.foot[i] + top * cylinder.direction[i];
    }
    cut.diameter_cm = 2.0 * cylinder.radius;
    cut.depth_cm = cylinder.high - cylinder.low;
    cut.arc_degrees = covered * 180.0 / std::numbers::pi;
    cut.opens_both_ways = opens_towards({-direction[0], -direction[1], -direction[2]});
    cuts.push_back(cut);
  }
  return cuts;
}

}  // namespace vantor::cli
