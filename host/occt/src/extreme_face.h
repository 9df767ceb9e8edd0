#pragma once

#include <optional>

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Whether a closed, consistently oriented solid is inside out, read off the faces that hold its
// extreme points along the coordinate axes: a plane face across an axis at the solid's highest
// (or lowest) point along it has nothing of the solid beyond it, so a sound solid's face there
// points away from the solid. Answers only where that is certain: the solid has one shell, every
// face along the axis is a plane, or a cylinder or cone round that axis (whose extremes lie on
// their edges), and every such face found agrees. Otherwise nothing, and the caller must
// classify the solid. Linear in the faces and edges, where classifying casts rays through every
// face.
std::optional<bool> insideOutByExtremeFaces(const TopoDS_Shape& solid);

}  // namespace host::occt
