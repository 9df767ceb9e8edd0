#include "setup_plan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>

namespace vantor::cli {

namespace {

using Mask = std::uint64_t;

// More sides than this are searched greedily: 2^20 subsets times the distinct side sets stays
// well under a second.
constexpr std::size_t MAX_EXACT_SIDES = 20;

// The holes grouped by the set of sides that reach them.
using HolesBySides = std::map<Mask, std::size_t>;

// Gives each group of holes to the chosen side that reaches the most holes of all, so the
// biggest setups grow; returns the count per side (indexed by side).
std::vector<std::size_t> counts_for(Mask chosen, const HolesBySides& groups,
                                    const std::vector<std::size_t>& reach,
                                    std::vector<std::size_t>* side_of_group = nullptr) {
  std::vector<std::size_t> counts(reach.size(), 0);
  for (const auto& [sides, holes] : groups) {
    const Mask usable = sides & chosen;
    std::size_t best = reach.size();
    for (std::size_t side = 0; side < reach.size(); ++side) {
      if ((usable >> side & 1u) != 0 && (best == reach.size() || reach[side] > reach[best])) {
        best = side;
      }
    }
    counts[best] += holes;
    if (side_of_group != nullptr) {
      side_of_group->push_back(best);
    }
  }
  return counts;
}

// The plan's counts, biggest first: plans compare by these, the larger the better.
std::vector<std::size_t> ranking(std::vector<std::size_t> counts) {
  std::sort(counts.begin(), counts.end(), std::greater<>());
  return counts;
}

bool covers(Mask chosen, const HolesBySides& groups) {
  return std::all_of(groups.begin(), groups.end(),
                     [chosen](const auto& group) { return (group.first & chosen) != 0; });
}

// The fewest sides that cover every group, searched over all subsets of the useful sides.
Mask exact_cover(const std::vector<std::size_t>& useful, const HolesBySides& groups,
                 const std::vector<std::size_t>& reach) {
  const std::size_t n = useful.size();
  Mask best = 0;
  std::vector<std::size_t> best_rank;
  for (std::size_t size = 1; size <= n && best == 0; ++size) {
    for (Mask subset = 0; subset < (Mask{1} << n); ++subset) {
      if (static_cast<std::size_t>(std::popcount(subset)) != size) {
        continue;
      }
      Mask chosen = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if ((subset >> i & 1u) != 0) {
          chosen |= Mask{1} << useful[i];
        }
      }
      if (!covers(chosen, groups)) {
        continue;
      }
      auto rank = ranking(counts_for(chosen, groups, reach));
      if (best == 0 || rank > best_rank) {
        best = chosen;
        best_rank = std::move(rank);
      }
    }
  }
  return best;
}

Mask greedy_cover(std::size_t side_count, HolesBySides open) {
  Mask chosen = 0;
  while (!open.empty()) {
    std::vector<std::size_t> gain(side_count, 0);
    for (const auto& [sides, holes] : open) {
      for (std::size_t side = 0; side < side_count; ++side) {
        gain[side] += (sides >> side & 1u) != 0 ? holes : 0;
      }
    }
    const auto side =
        static_cast<std::size_t>(std::max_element(gain.begin(), gain.end()) - gain.begin());
    chosen |= Mask{1} << side;
    std::erase_if(open, [side](const auto& group) { return (group.first >> side & 1u) != 0; });
  }
  return chosen;
}

}  // namespace

SetupPlan plan_setups(std::size_t side_count,
                      const std::vector<std::vector<std::size_t>>& reachable_from) {
  // Sides beyond the mask's width cannot be planned; callers have a few dozen at most.
  side_count = std::min<std::size_t>(side_count, 64);
  HolesBySides groups;
  std::vector<Mask> hole_masks;
  std::vector<std::size_t> reach(side_count, 0);
  for (const auto& sides : reachable_from) {
    Mask mask = 0;
    for (const std::size_t side : sides) {
      if (side < side_count) {
        mask |= Mask{1} << side;
        ++reach[side];
      }
    }
    hole_masks.push_back(mask);
    if (mask != 0) {
      ++groups[mask];
    }
  }
  std::vector<std::size_t> useful;
  for (std::size_t side = 0; side < side_count; ++side) {
    if (reach[side] > 0) {
      useful.push_back(side);
    }
  }
  SetupPlan plan;
  if (groups.empty()) {
    plan.side_of_hole.assign(reachable_from.size(), 0);
    return plan;
  }
  const Mask chosen = useful.size() <= MAX_EXACT_SIDES ? exact_cover(useful, groups, reach)
                                                       : greedy_cover(side_count, groups);
  std::vector<std::size_t> side_of_group;
  const auto counts = counts_for(chosen, groups, reach, &side_of_group);
  std::map<Mask, std::size_t> group_side;
  std::size_t index = 0;
  for (const auto& group : groups) {
    group_side[group.first] = side_of_group[index++];
  }
  for (const Mask mask : hole_masks) {
    plan.side_of_hole.push_back(mask == 0 ? 0 : group_side[mask]);
  }
  for (std::size_t side = 0; side < side_count; ++side) {
    if ((chosen >> side & 1u) != 0 && counts[side] > 0) {
      plan.sides.push_back(side);
    }
  }
  std::stable_sort(plan.sides.begin(), plan.sides.end(),
                   [&counts](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  for (const std::size_t side : plan.sides) {
    plan.hole_counts.push_back(counts[side]);
  }
  return plan;
}

}  // namespace vantor::cli
