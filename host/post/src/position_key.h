#pragma once

#include <cmath>
#include <cstddef>
#include <functional>

#include "host/cam/toolpath/geometry.h"

namespace host::post::detail {

// A hole's position on a 0.01 mm grid: holes whose axes meet within it are the same hole.
struct PositionKey {
  long long x = 0;
  long long y = 0;
  explicit PositionKey(const cam::toolpath::Point2& at)
      : x(std::llround(at.x * 100.0)), y(std::llround(at.y * 100.0)) {}
  bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
  std::size_t operator()(const PositionKey& key) const {
    return std::hash<long long>()(key.x) * 31U + std::hash<long long>()(key.y);
  }
};

}  // namespace host::post::detail
