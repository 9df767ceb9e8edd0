#include "host/cam/toolpath/hole_grouping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace host::cam::toolpath {

namespace {

// Faces whose axes lie closer than this share an axis; heights closer than this touch.
constexpr double kAxisTolerance = 1e-3;

struct CellKey {
  std::int64_t x;
  std::int64_t y;
  bool operator==(const CellKey&) const = default;
};

struct CellHash {
  std::size_t operator()(const CellKey& key) const {
    return std::hash<std::int64_t>()(key.x * 73856093LL ^ key.y * 19349663LL);
  }
};

CellKey cellOf(const Point2& p) {
  return {static_cast<std::int64_t>(std::floor(p.x / kAxisTolerance)),
          static_cast<std::int64_t>(std::floor(p.y / kAxisTolerance))};
}

// The faces of one axis, in the order given.
struct Axis {
  Point2 at;
  std::vector<std::size_t> faces;
};

Hole holeOf(const HoleSegment& face) {
  return {face.axis, face.top, face.bottom, face.radius, face.radius, face.opensBelow};
}

// Merges the faces of one axis whose height ranges touch, keeping the order of each merged
// hole's first face.
void appendMerged(const std::vector<HoleSegment>& faces, const Axis& axis,
                  std::vector<std::pair<std::size_t, Hole>>& out) {
  std::vector<std::size_t> byTop = axis.faces;
  std::sort(byTop.begin(), byTop.end(),
            [&](std::size_t a, std::size_t b) { return faces[a].top > faces[b].top; });
  std::size_t first = byTop.front();
  Hole hole = holeOf(faces[first]);
  for (std::size_t i = 1; i < byTop.size(); ++i) {
    const HoleSegment& face = faces[byTop[i]];
    if (face.top >= hole.bottom - kAxisTolerance) {
      if (face.bottom < hole.bottom) {
        hole.bottom = face.bottom;
        hole.opensBelow = face.opensBelow;
      }
      hole.minRadius = std::min(hole.minRadius, face.radius);
      first = std::min(first, byTop[i]);
      continue;
    }
    out.emplace_back(first, hole);
    first = byTop[i];
    hole = holeOf(face);
  }
  out.emplace_back(first, hole);
}

}  // namespace

std::vector<Hole> groupHoles(const std::vector<HoleSegment>& faces, bool mergeSegments) {
  std::vector<Hole> holes;
  holes.reserve(faces.size());
  if (!mergeSegments) {
    for (const HoleSegment& face : faces) {
      holes.push_back(holeOf(face));
    }
    return holes;
  }

  std::vector<Axis> axes;
  std::unordered_map<CellKey, std::size_t, CellHash> axisByCell;
  axisByCell.reserve(faces.size() * 2);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const CellKey cell = cellOf(faces[i].axis);
    std::size_t found = axes.size();
    // An axis near a cell border may sit in the neighbouring cell.
    for (std::int64_t dx = -1; dx <= 1 && found == axes.size(); ++dx) {
      for (std::int64_t dy = -1; dy <= 1 && found == axes.size(); ++dy) {
        auto it = axisByCell.find({cell.x + dx, cell.y + dy});
        if (it != axisByCell.end() &&
            distance(axes[it->second].at, faces[i].axis) <= kAxisTolerance) {
          found = it->second;
        }
      }
    }
    if (found == axes.size()) {
      axes.push_back({faces[i].axis, {}});
      axisByCell.emplace(cell, found);
    }
    axes[found].faces.push_back(i);
  }

  std::vector<std::pair<std::size_t, Hole>> merged;
  merged.reserve(faces.size());
  for (const Axis& axis : axes) {
    appendMerged(faces, axis, merged);
  }
  std::sort(merged.begin(), merged.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : merged) {
    holes.push_back(entry.second);
  }
  return holes;
}

}  // namespace host::cam::toolpath
