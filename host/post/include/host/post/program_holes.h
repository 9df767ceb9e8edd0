#pragma once

#include <cstddef>
#include <vector>

#include "host/cam/toolpath/toolpath.h"

namespace host::post {

// One hole a program machines, gathered over its operations.
struct ProgramHole {
  cam::toolpath::Point2 at;
  double radius = 0.0;  // the widest an operation opens it
  double top = 0.0;     // the highest top an operation gives it
  double bottom = 0.0;  // the lowest bottom
  // The kind of the most decisive operation on it: bore, thread mill, tap, drill, chamfer, spot
  // drill in that order.
  cam::toolpath::MachiningKind kind = cam::toolpath::MachiningKind::SpotDrill;
  // The operations that machine it, as indices into the program's operations, in program order.
  std::vector<std::size_t> operations;
};

// The holes of a program in the order it first reaches them. Holes of different operations are
// the same hole when their axes meet within 0.01 mm.
std::vector<ProgramHole> programHoles(
    const std::vector<cam::toolpath::GenerationResult>& operations);

// Whether `a` decides more about a hole than `b` (a bore more than a drill, ...).
bool moreDecisive(cam::toolpath::MachiningKind a, cam::toolpath::MachiningKind b);

}  // namespace host::post
