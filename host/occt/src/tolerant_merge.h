#pragma once

#include <string>

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Merges same-domain faces and edges as mergeSameDomain does, when there is anything to merge
// (mayMergeSameDomain): a part written with its faces merged comes back as it is. A merge that
// fails costs only itself: it is tried again with less (edges merged without joining B-spline
// curves), then on the shape healed again with OpenCASCADE's full default repair, then with faces
// only, and the shape is kept unmerged when every try fails. Each step given up is noted for the
// host's console (noteSkipped), naming `bodyName`.
TopoDS_Shape mergeSameDomainTolerant(const TopoDS_Shape& shape, const std::string& bodyName);

}  // namespace host::occt
