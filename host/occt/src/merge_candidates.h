#pragma once

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Whether the same-domain merge could change `shape`: some edge bounds two faces that may lie on
// one surface, or some vertex joins exactly two edges that may lie on one curve. The test errs
// towards yes: surfaces and curves other than OpenCASCADE's elementary ones (planes, cylinders,
// cones, spheres, tori; lines, circles, ellipses...) always may. A part whose faces are already
// merged, as CAD systems write them, gives no: its merge is skipped. Linear in faces and edges;
// reads the shape only.
bool mayMergeSameDomain(const TopoDS_Shape& shape);

}  // namespace host::occt
