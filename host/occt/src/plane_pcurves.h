#pragma once

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Stores on every edge of a planar face of `shape` its curve in the plane's parameters, where the
// file gave none. OpenCASCADE does not keep such curves for planes: it projects the edge onto
// the plane again at every request, and healing, face merging and the wire checks ask for them
// many times per edge, which made the projections a tenth of a plate's import. Stored once,
// every later request (also after the shape is handed back from the translation process) reads
// them. Changes nothing else; linear in the faces' edges. The shape must not be used by another
// thread meanwhile.
void storePlaneCurves(const TopoDS_Shape& shape);

}  // namespace host::occt
