#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace occt_test {

// A damaged copy of a STEP file and what was done to it.
struct StepMutation {
  std::string kind;  // e.g. "drop-entity", "flip-bytes", "dangling-reference"
  std::string text;
};

// `count` damaged copies of the STEP text `original`, made by a generator seeded with `seed`
// (the same seed gives the same copies on every machine): entities dropped, bytes flipped,
// references left dangling or made cyclic, numbers such as 1.E309, INF or NAN, entity types
// swapped, the file cut at an entity or anywhere, parentheses nested 200,000 deep, a point
// with 1,000,000 coordinates. The kinds take turns, so every kind appears once `count` reaches
// their number.
std::vector<StepMutation> mutateStep(const std::string& original, std::uint64_t seed, int count);

}  // namespace occt_test
