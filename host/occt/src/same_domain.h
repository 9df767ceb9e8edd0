#pragma once

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Merges faces that lie on one surface and edges that lie on one curve, as the host's modeller
// keeps them: a hole that a file stores as two half-cylinders becomes one cylindrical face whose
// rims are full circles.
TopoDS_Shape mergeSameDomain(const TopoDS_Shape& shape);

// The single solid of a boolean's or reader's result, or the shape itself when it holds none or
// several.
TopoDS_Shape singleSolidOf(const TopoDS_Shape& shape);

}  // namespace host::occt
