#pragma once

#include <TopoDS_Shape.hxx>

#include "host/cam/toolpath/height_field.h"

namespace host::sim {

// Raises `field` (mm) over the material of `placed` (a body placed in the WCS, in cm): a face
// flat along Z from its outline, a face parallel to Z along its edges, every other face from its
// mesh. Cells only ever err upwards. False when a face could not be meshed, as then the field
// would miss material. Throws Standard_Failure when OpenCASCADE fails on the body.
bool raiseByFaces(const TopoDS_Shape& placed, cam::toolpath::HeightField& field);

}  // namespace host::sim
