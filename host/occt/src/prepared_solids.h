#pragma once

#include <functional>
#include <vector>

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace host::occt {

// The shapes an import makes bodies of: each distinct solid of the parts (a part that an
// assembly places several times shares its solids) prepared once, several at a time
// (work_pool.h). A part without solids counts as one shape when it has faces.
class PreparedSolids {
 public:
  using Prepare = std::function<TopoDS_Shape(const TopoDS_Shape&)>;

  // Failures of `prepare` (in whichever thread) are rethrown here.
  PreparedSolids(const std::vector<TopoDS_Shape>& partShapes, Prepare prepare, unsigned workers);

  // The prepared form of a solid of one of the parts (or of a part without solids); prepared
  // now when it was not among them.
  TopoDS_Shape of(const TopoDS_Shape& shape) const;

 private:
  Prepare prepare_;
  TopTools_IndexedMapOfShape distinct_;
  std::vector<TopoDS_Shape> prepared_;
};

}  // namespace host::occt
