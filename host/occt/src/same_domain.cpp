#include "same_domain.h"

#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>

namespace host::occt {

TopoDS_Shape mergeSameDomain(const TopoDS_Shape& shape) {
  ShapeUpgrade_UnifySameDomain unify(shape, /*UnifyEdges=*/true, /*UnifyFaces=*/true,
                                     /*ConcatBSplines=*/true);
  unify.Build();
  return unify.Shape();
}

TopoDS_Shape singleSolidOf(const TopoDS_Shape& shape) {
  TopExp_Explorer solids(shape, TopAbs_SOLID);
  if (!solids.More()) {
    return shape;
  }
  TopoDS_Shape first = solids.Current();
  solids.Next();
  return solids.More() ? shape : first;
}

}  // namespace host::occt
