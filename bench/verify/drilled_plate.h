#pragma once

// The plate the check's benchmarks drill: a square grid of ø6.8 mm through holes at a 12 mm pitch
// in a 10 mm plate, hole i in column i % side and row i / side.

#include <cmath>
#include <cstddef>

#include "host/occt/part_builder.h"

namespace verify_bench {

inline constexpr double kPitch = 12.0;
inline constexpr double kThickness = 10.0;
inline constexpr double kHole = 6.8;

// Holes per row (and rows) of a plate of `holes` holes.
inline std::size_t side(std::size_t holes) {
  return static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(holes))));
}

inline double holeX(std::size_t hole, std::size_t holes) {
  return kPitch * static_cast<double>(1 + hole % side(holes));
}

inline double holeY(std::size_t hole, std::size_t holes) {
  return kPitch * static_cast<double>(1 + hole / side(holes));
}

inline host::occt::PartBuilder drilledPlate(std::size_t holes) {
  const double size = kPitch * static_cast<double>(side(holes) + 1);
  host::occt::PartBuilder part;
  part.plate(size, size, kThickness);
  for (std::size_t i = 0; i < holes; ++i) {
    part.throughHole(holeX(i, holes), holeY(i, holes), kHole);
  }
  return part;
}

}  // namespace verify_bench
