#include "host/cam/verify/checker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <tuple>

namespace host::cam::verify {

using toolpath::Point3;

namespace {

constexpr double kTol = kContactTolerance;

// A region the cutting part may take material from: within `radius` of the axis at (x, y),
// between `bottom` and `top`. A floor region may be cut into but not through.
struct Allowance {
  double x;
  double y;
  double radius;
  double bottom;
  double top;
  bool floor;
};

// Thread depth of an ISO metric thread: the major diameter lies 1.0825 pitches above the minor.
constexpr double kThreadDepthPerPitch = 1.0825 / 2.0;

// The rim a spot or chamfer tool works at: the lowest hole top at or above its tip. The point
// of a drill sinks under the floor of the deepest wall. Thread is cut into the walls the tool
// reaches from where it stands.
std::vector<Allowance> allowancesAt(const Cutter& cutter, const std::vector<const HoleWall*>& walls,
                                    const Point3& tip) {
  const double tipZ = tip.z;
  std::vector<Allowance> allowances;
  if (walls.empty()) {
    return allowances;
  }
  const double halfAngle = cutter.pointAngle / 2.0 * std::numbers::pi / 180.0;
  const HoleWall* rim = nullptr;
  const HoleWall* deepest = nullptr;
  for (const HoleWall* wall : walls) {
    if (wall->top >= tipZ - kTol && (rim == nullptr || wall->top < rim->top)) {
      rim = wall;
    }
    if (deepest == nullptr || wall->bottom < deepest->bottom) {
      deepest = wall;
    }
  }
  switch (cutter.kind) {
    case CutterKind::ThreadCutter:
      for (const HoleWall* wall : walls) {
        if (wall->radius < cutter.radius + std::hypot(tip.x - wall->x, tip.y - wall->y)) {
          const double major = wall->radius + kThreadDepthPerPitch * cutter.threadPitch;
          allowances.push_back(
              {wall->x, wall->y, major + kTol, wall->bottom - kTol, wall->top + kTol, false});
        }
      }
      break;
    case CutterKind::RimCutter: {
      if (rim == nullptr || cutter.pointAngle >= 180.0) {
        break;
      }
      const double coneRadius = std::min((rim->top - tipZ) * std::tan(halfAngle), cutter.radius);
      const double width = coneRadius - rim->radius;
      if (width > 0.0) {
        allowances.push_back({rim->x, rim->y, rim->radius + width + kTol,
                              rim->top - width / std::tan(halfAngle) - kTol, rim->top + kTol,
                              false});
      }
      break;
    }
    case CutterKind::Drill: {
      if (cutter.pointAngle >= 180.0) {
        break;
      }
      const double point = deepest->radius / std::tan(halfAngle);
      allowances.push_back({deepest->x, deepest->y, deepest->radius + kTol,
                            deepest->bottom - point - kTol, deepest->bottom + kTol, true});
      break;
    }
    case CutterKind::Mill:
      break;
  }
  return allowances;
}

struct Hit {
  bool found = false;
  double depth = 0.0;
  CutterPart part = CutterPart::Cutting;
  std::uint32_t body = 0;
};

// The deepest violation per cause of the cutter with its tip at (px, py, pz).
class Probe {
 public:
  Probe(PartGrid& grid, const Cutter& cutter) : grid_(grid), cutter_(cutter) {}

  std::array<Hit, 3> at(double px, double py, double pz, const std::vector<const HoleWall*>& walls,
                        const std::vector<Allowance>& allowances) {
    std::array<Hit, 3> hits{};
    if (grid_.tileColumns() == 0) {
      return hits;
    }
    const double size = grid_.tileSize();
    const double reach = cutter_.outerRadius();
    const int c0 = std::max(0, static_cast<int>(std::floor((px - reach - grid_.tileX0(0)) / size)));
    const int c1 = std::min(grid_.tileColumns() - 1,
                            static_cast<int>(std::floor((px + reach - grid_.tileX0(0)) / size)));
    const int r0 = std::max(0, static_cast<int>(std::floor((py - reach - grid_.tileY0(0)) / size)));
    const int r1 = std::min(grid_.tileRows() - 1,
                            static_cast<int>(std::floor((py + reach - grid_.tileY0(0)) / size)));
    for (int row = r0; row <= r1; ++row) {
      for (int column = c0; column <= c1; ++column) {
        const double ceiling = grid_.tileCeiling(column, row);
        if (ceiling <= pz + kTol) {
          continue;  // all of the tile's material lies below the tip
        }
        const double x0 = grid_.tileX0(column);
        const double y0 = grid_.tileY0(row);
        const double dx = std::max({x0 - px, 0.0, px - (x0 + size)});
        const double dy = std::max({y0 - py, 0.0, py - (y0 + size)});
        const double nearest = std::hypot(dx, dy);
        // Only the tool below the tile's ceiling can meet its material.
        const double widest = cutter_.radiusUpTo(ceiling - pz);
        if (nearest > widest) {
          continue;
        }
        visitTile(column, row, px, py, pz, widest, walls, allowances, hits);
      }
    }
    return hits;
  }

 private:
  void visitTile(int column, int row, double px, double py, double pz, double widest,
                 const std::vector<const HoleWall*>& walls,
                 const std::vector<Allowance>& allowances, std::array<Hit, 3>& hits) {
    const PartGrid::Tile& tile = grid_.tile(column, row);
    constexpr int n = PartGrid::kTileCells;
    const double widest2 = widest * widest;
    for (int j = 0; j < n; ++j) {
      const double cy = grid_.cellY(row, j);
      const double dy = cy - py;
      if (dy * dy > widest2) {
        continue;
      }
      for (int i = 0; i < n; ++i) {
        const std::size_t cell = static_cast<std::size_t>(j) * n + i;
        const std::uint32_t first = tile.offsets[cell];
        const std::uint32_t last = tile.offsets[cell + 1];
        if (first == last) {
          continue;
        }
        const double cx = grid_.cellX(column, i);
        const double dx = cx - px;
        const double r2 = dx * dx + dy * dy;
        if (r2 > widest2) {
          continue;
        }
        const double r = std::sqrt(r2);
        const double lowest = pz + cutter_.lowestHeightAt(r);
        for (std::uint32_t s = first; s < last; ++s) {
          const MaterialSpan& span = tile.spans[s];
          if (span.top <= lowest + kTol) {
            continue;
          }
          checkSpan(span, cx, cy, r, pz, lowest, walls, allowances, hits);
        }
      }
    }
  }

  void checkSpan(const MaterialSpan& span, double cx, double cy, double r, double pz, double lowest,
                 const std::vector<const HoleWall*>& walls,
                 const std::vector<Allowance>& allowances, std::array<Hit, 3>& hits) {
    // The allowed heights at this cell, as [bottom, top] ranges; whether a floor is among them.
    std::array<std::pair<double, double>, 8> allowed;
    std::size_t count = 0;
    bool onFloor = false;
    for (const Allowance& allowance : allowances) {
      if (count < allowed.size() &&
          std::hypot(cx - allowance.x, cy - allowance.y) <= allowance.radius) {
        allowed[count++] = {allowance.bottom, allowance.top};
        onFloor = onFloor || allowance.floor;
      }
    }
    // A handful at most: sorted in place by their bottoms.
    for (std::size_t k = 1; k < count; ++k) {
      for (std::size_t m = k; m > 0 && allowed[m].first < allowed[m - 1].first; --m) {
        std::swap(allowed[m], allowed[m - 1]);
      }
    }
    // What of [from, span.top] no allowance covers, piece by piece from below.
    double from = std::max(static_cast<double>(span.bottom), lowest);
    const double top = span.top;
    bool anyForbidden = false;
    auto forbidden = [&](double u, double v) {
      if (v - u <= 0.0) {
        return;
      }
      anyForbidden = true;
      const double depth = std::min(v - lowest, cutter_.radiusUpTo(v - pz) - r);
      if (depth <= kTol) {
        return;
      }
      ViolationCause cause = ViolationCause::OutsideHole;
      for (const HoleWall* wall : walls) {
        if (std::hypot(cx - wall->x, cy - wall->y) < wall->radius - kTol &&
            v > wall->bottom + kTol && u < wall->top - kTol) {
          cause = ViolationCause::FilledHole;
        }
      }
      record(hits, cause, depth, cutter_.partAt(lowest - pz), span.body);
    };
    for (std::size_t k = 0; k < count && from < top; ++k) {
      if (allowed[k].second <= from) {
        continue;
      }
      forbidden(from, std::min(allowed[k].first, top));
      from = std::max(from, allowed[k].second);
    }
    if (from < top) {
      forbidden(from, top);
    }
    if (!anyForbidden && onFloor && lowest < span.bottom - kTol) {
      record(hits, ViolationCause::ThroughFloor, span.bottom - lowest, cutter_.partAt(lowest - pz),
             span.body);
    }
  }

  static void record(std::array<Hit, 3>& hits, ViolationCause cause, double depth, CutterPart part,
                     std::uint32_t body) {
    Hit& hit = hits[static_cast<std::size_t>(cause)];
    if (!hit.found || depth > hit.depth) {
      hit = {true, depth, part, body};
    }
  }

  PartGrid& grid_;
  const Cutter& cutter_;
};

// How far apart the cutter's positions along a move may be: a wall passed at the side is
// missed by at most step^2 / (8 r) between two positions, kept at half a cell.
double stepFor(const Cutter& cutter, double cell) {
  const double radius = std::max(cutter.radius, cell);
  return std::clamp(std::sqrt(4.0 * radius * cell), cell, 2.0);
}

using Key = std::tuple<std::size_t, long long, long long, int, int, int, bool>;

class Collector {
 public:
  Collector(PartGrid& grid, const std::vector<CheckedOperation>& operations)
      : grid_(grid), operations_(operations) {}

  void probe(const Motion& motion, double x, double y, double z) {
    const Cutter& cutter = operations_[motion.operation].cutter;
    const std::vector<const HoleWall*> walls = grid_.wallsAround(x, y);
    const std::vector<Allowance> allowances = allowancesAt(cutter, walls, {x, y, z});
    Probe cutterProbe(grid_, cutter);
    const std::array<Hit, 3> hits = cutterProbe.at(x, y, z, walls, allowances);
    for (std::size_t c = 0; c < hits.size(); ++c) {
      if (!hits[c].found) {
        continue;
      }
      Violation violation;
      violation.operation = motion.operation;
      violation.hole = motion.hole;
      if (!walls.empty()) {
        // The widest wall the tool stands in names the hole.
        violation.wall = **std::max_element(
            walls.begin(), walls.end(),
            [](const HoleWall* a, const HoleWall* b) { return a->top < b->top; });
      }
      violation.cause = static_cast<ViolationCause>(c);
      violation.part = hits[c].part;
      violation.rapid = motion.kind == MotionKind::Rapid;
      violation.toolAt = {x, y, z};
      violation.body =
          hits[c].body < grid_.bodyNames().size() ? grid_.bodyNames()[hits[c].body] : "";
      violation.depth = hits[c].depth;
      violation.line = motion.line;
      add(violation);
    }
  }

  std::vector<Violation> take() { return std::move(violations_); }

 private:
  void add(const Violation& violation) {
    // Moves that do not tell their hole are grouped by the hole wall the tool stood in.
    long long hx = violation.hole;
    long long hy = 0;
    if (violation.hole < 0 && violation.wall) {
      hx = std::llround(violation.wall->x * 100.0);
      hy = std::llround(violation.wall->y * 100.0);
    }
    const Key key{violation.operation,
                  hx,
                  hy,
                  violation.hole < 0 && !violation.wall ? 1 : 0,
                  static_cast<int>(violation.cause),
                  static_cast<int>(violation.part),
                  violation.rapid};
    const auto found = index_.find(key);
    if (found == index_.end()) {
      index_.emplace(key, violations_.size());
      violations_.push_back(violation);
    } else if (violation.depth > violations_[found->second].depth) {
      violations_[found->second] = violation;
    }
  }

  PartGrid& grid_;
  const std::vector<CheckedOperation>& operations_;
  std::vector<Violation> violations_;
  std::map<Key, std::size_t> index_;
};

}  // namespace

const char* violationCauseText(ViolationCause cause) {
  switch (cause) {
    case ViolationCause::OutsideHole:
      return "cuts outside the hole";
    case ViolationCause::ThroughFloor:
      return "breaks through the floor under the hole";
    case ViolationCause::FilledHole:
      return "meets another body that fills the hole";
  }
  return "cuts outside the hole";
}

std::vector<Violation> checkMotions(PartGrid& grid, const std::vector<CheckedOperation>& operations,
                                    const std::vector<Motion>& motions) {
  Collector collector(grid, operations);
  for (const Motion& motion : motions) {
    if (motion.operation >= operations.size() || !std::isfinite(motion.to.z)) {
      continue;
    }
    const Cutter& cutter = operations[motion.operation].cutter;
    const Point3& a = motion.from;
    const Point3& b = motion.to;
    const bool arc = motion.kind == MotionKind::ArcCW || motion.kind == MotionKind::ArcCCW;
    if (!arc && a.x == b.x && a.y == b.y) {
      // Straight up or down: the tool at the lower end holds every position above it.
      if (b.z < a.z) {
        collector.probe(motion, b.x, b.y, b.z);
      }
      continue;
    }
    if (!std::isfinite(a.z)) {
      collector.probe(motion, b.x, b.y, b.z);
      continue;
    }
    const double step = stepFor(cutter, grid.cellSize());
    if (!arc) {
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
      for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        collector.probe(motion, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                        a.z + (b.z - a.z) * t);
      }
      continue;
    }
    const double radius = std::hypot(a.x - motion.centre.x, a.y - motion.centre.y);
    const double start = std::atan2(a.y - motion.centre.y, a.x - motion.centre.x);
    double end = std::atan2(b.y - motion.centre.y, b.x - motion.centre.x);
    const bool ccw = motion.kind == MotionKind::ArcCCW;
    constexpr double kFullTurn = 2.0 * std::numbers::pi;
    if (ccw) {
      while (end <= start + 1e-9)
        end += kFullTurn;
    } else {
      while (end >= start - 1e-9)
        end -= kFullTurn;
    }
    const double sweep = end - start;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) * radius / step)));
    for (int k = 1; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const double angle = start + sweep * t;
      collector.probe(motion, motion.centre.x + radius * std::cos(angle),
                      motion.centre.y + radius * std::sin(angle), a.z + (b.z - a.z) * t);
    }
  }
  return collector.take();
}

std::string violationText(const Violation& violation) {
  char text[256];
  std::snprintf(
      text, sizeof text, "the %s %s by %.3f mm at X%.3f Y%.3f Z%.3f",
      cutterPartLabel(violation.part),
      violation.part == CutterPart::Cutting && violation.cause == ViolationCause::OutsideHole
          ? "cuts outside the hole"
      : violation.cause == ViolationCause::OutsideHole ? "hits the part"
                                                       : violationCauseText(violation.cause),
      violation.depth, violation.toolAt.x, violation.toolAt.y, violation.toolAt.z);
  std::string result = text;
  if (!violation.body.empty()) {
    result += " (body '" + violation.body + "')";
  }
  if (violation.rapid) {
    result += " in a rapid move";
  }
  return result;
}

}  // namespace host::cam::verify
