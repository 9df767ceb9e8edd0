#include "prepared_solids.h"

#include <TopExp_Explorer.hxx>

#include "work_pool.h"

namespace host::occt {

PreparedSolids::PreparedSolids(const std::vector<TopoDS_Shape>& partShapes, Prepare prepare,
                               unsigned workers)
    : prepare_(std::move(prepare)) {
  for (const TopoDS_Shape& part : partShapes) {
    TopExp_Explorer solids(part, TopAbs_SOLID);
    if (!solids.More() && TopExp_Explorer(part, TopAbs_FACE).More()) {
      distinct_.Add(part);
    }
    for (; solids.More(); solids.Next()) {
      distinct_.Add(solids.Current());
    }
  }
  std::vector<TopoDS_Shape> shapes;
  shapes.reserve(distinct_.Extent());
  for (int i = 1; i <= distinct_.Extent(); ++i) {
    shapes.push_back(distinct_(i));
  }
  prepared_ = mapOnWorkers<TopoDS_Shape>(shapes, prepare_, workers);
}

TopoDS_Shape PreparedSolids::of(const TopoDS_Shape& shape) const {
  const int index = distinct_.FindIndex(shape);
  // Same solid and placement; a copy turned the other way round keeps its own orientation.
  if (index > 0 && distinct_(index).Orientation() == shape.Orientation()) {
    return prepared_[static_cast<std::size_t>(index - 1)];
  }
  return prepare_(shape);
}

}  // namespace host::occt
