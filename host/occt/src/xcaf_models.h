#pragma once

#include <functional>
#include <string>
#include <vector>

#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>

#include "host/api/core/base.h"

namespace host::occt {

// The host's models of an XCAF document read from a file: each free part's bodies, and each
// part placed by an assembly as an occurrence whose transform is its full placement (nested
// assemblies flattened). Bodies are solids (see `shapeOfBody`); a part placed several
// times shares its bodies between its occurrences. `nameOfSolid` gives a solid's name from the
// file, or empty text; unnamed bodies are "Body1", "Body2", ...
// `shapeOfBody` gives the shape a body is made of from a solid of a part (or from a part without
// solids).
using SolidNamer = std::function<std::string(const TopoDS_Shape& solid)>;
using BodyShaper = std::function<TopoDS_Shape(const TopoDS_Shape& solid)>;
std::vector<core::Ptr<core::Base>> modelsOf(const Handle(TDocStd_Document) & document,
                                            const SolidNamer& nameOfSolid,
                                            const BodyShaper& shapeOfBody);

// The shapes of the document's parts (not of its assemblies), each once.
std::vector<TopoDS_Shape> partShapesOf(const Handle(TDocStd_Document) & document);

}  // namespace host::occt
