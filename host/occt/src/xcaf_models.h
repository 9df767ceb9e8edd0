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
// assemblies flattened). Bodies are solids with same-domain faces merged; a part placed several
// times shares its bodies between its occurrences. `nameOfSolid` gives a solid's name from the
// file, or empty text; unnamed bodies are "Body1", "Body2", ...
using SolidNamer = std::function<std::string(const TopoDS_Shape& solid)>;
std::vector<core::Ptr<core::Base>> modelsOf(const Handle(TDocStd_Document) & document,
                                            const SolidNamer& nameOfSolid);

}  // namespace host::occt
