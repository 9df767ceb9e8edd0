// Writes the example part that `vantor demo` searches: one plate holding every kind of hole
// the add-in recognises, and the features it must leave out.
//
//   make_example OUTPUT.step

#include <exception>
#include <iostream>

#include "host/occt/part_builder.h"

namespace {

// Tapped holes are modelled at their tap drill as the host's hole feature draws them, that is
// at a diameter inside the thread's identifying band (the middle of it here).
constexpr double M5_MODELLED = 4.234;
constexpr double M6_MODELLED = 5.035;
constexpr double M8_MODELLED = 6.830;
constexpr double M10_MODELLED = 8.526;

host::occt::PartBuilder demo_part() {
  host::occt::PartBuilder part;
  part.plate(140.0, 90.0, 20.0);

  // Top row: plain holes.
  part.throughHole(15.0, 15.0, 6.6);
  part.throughHole(35.0, 15.0, 6.6);
  part.blindHole(55.0, 15.0, 8.0, 10.0);
  part.counterbore(80.0, 15.0, 11.0, 6.5, 6.6);
  part.steppedHole(110.0, 15.0, {{16.0, 4.0}, {10.0, 6.0}, {6.0, 10.0}});

  // Middle row: tapped holes, through and blind.
  part.throughHole(15.0, 45.0, M5_MODELLED);
  part.blindHole(35.0, 45.0, M6_MODELLED, 12.0);
  part.throughHole(55.0, 45.0, M8_MODELLED);
  part.throughHole(80.0, 45.0, M10_MODELLED);

  // Bottom row: what a tool coming from the top cannot reach or must ignore.
  part.holeFromBelow(15.0, 75.0, 8.0, 10.0);
  part.tiltedHole(45.0, 75.0, 6.0, 20.0);
  part.boss(110.0, 70.0, 16.0, 8.0);
  return part;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_example OUTPUT.step\n";
    return 2;
  }
  try {
    demo_part().exportStep(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "make_example: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
