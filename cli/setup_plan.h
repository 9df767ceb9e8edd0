#pragma once

// Which sides of a part to machine from, so that every hole is made: the fewest setups, and
// among plans with as few, the one that gathers the most holes in its biggest setups.

#include <cstddef>
#include <vector>

namespace vantor::cli {

struct SetupPlan {
  // The chosen sides (indices into the sides given), most holes first; ties in side order.
  std::vector<std::size_t> sides;
  // Per hole, the side it is made from; one of that hole's own sides.
  std::vector<std::size_t> side_of_hole;
  // Per chosen side (same order as `sides`), how many holes it makes.
  std::vector<std::size_t> hole_counts;
};

// `reachable_from[h]` lists the sides (indices below `side_count`, none repeated) from which
// hole h can be made; every hole has at least one. Exact for up to 20 sides that reach holes,
// greedy beyond (each step the side that makes the most holes still open).
SetupPlan plan_setups(std::size_t side_count,
                      const std::vector<std::vector<std::size_t>>& reachable_from);

}  // namespace vantor::cli
