#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "solid_healing.h"

namespace host::occt {

// Heals only the faces of `solid` at `brokenFaces` (their positions in the order
// TopExp_Explorer visits the solid's faces, as findDefects names them), each as healShape heals
// a face: ShapeFix_Face at the file's precision, without the checks healShape leaves out, then
// its wires oriented, its edges made same-parameter and its vertices' tolerances widened to
// cover the edges' ends. A reshape puts the healed faces in place, rebuilding only the faces and
// shells that hold what changed; every other face stays as it is. The healed solid when the
// read-only check (body_check.h) finds it sound, else nothing: the solid then needs healing as a
// whole. Changes edges and vertices of `solid` in place: give it a copy.
std::optional<TopoDS_Shape> healBrokenFaces(const TopoDS_Shape& solid,
                                            const std::vector<std::size_t>& brokenFaces,
                                            const HealingTolerances& tolerances);

}  // namespace host::occt
