#pragma once

#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "host/api/core/matrix3d.h"
#include "host/api/fusion/brep.h"

namespace host::occt {

// Wraps a shape whose lengths are centimetres (normally one solid) as a host body. Faces and
// edges come in the shape's exploration order and are built once per body; `name` is what
// `BRepBody::name` returns.
core::Ptr<fusion::BRepBody> makeBody(const TopoDS_Shape& shapeInCm, std::string name);

// An occurrence of a component holding `componentBodies` (component coordinates, cm), placed in
// the assembly by `transform` (a rigid motion; translation in cm).
core::Ptr<fusion::Occurrence> makeOccurrence(
    std::string name, const core::Matrix3D& transform,
    std::vector<core::Ptr<fusion::BRepBody>> componentBodies);

// The OpenCASCADE shape (cm) behind a body made here, or a null shape for any other body.
TopoDS_Shape shapeOf(const core::Ptr<fusion::BRepBody>& body);

}  // namespace host::occt
