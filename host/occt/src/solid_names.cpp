#include "solid_names.h"

#include <StepRepr_RepresentationItem.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TransferBRep.hxx>

namespace host::occt {

SolidNames::SolidNames(const Handle(Transfer_TransientProcess) & process) {
  if (process.IsNull()) {
    return;
  }
  for (int i = 1; i <= process->NbMapped(); ++i) {
    // Only solids are named: the faces, edges and vertices, most of the results, would only
    // fill the table.
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process->MapItem(i));
    if (shape.IsNull() || shape.ShapeType() != TopAbs_SOLID) {
      continue;
    }
    Entities* entities = entities_.ChangeSeek(shape);
    if (entities == nullptr) {
      entities = entities_.Bound(shape, Entities{});
    }
    Handle(Standard_Transient)& first = entities->firstByOrientation[shape.Orientation()];
    if (first.IsNull()) {
      first = process->Mapped(i);
    }
    entities->lastSame = process->Mapped(i);
  }
}

std::string SolidNames::of(const TopoDS_Shape& shape) const {
  const Entities* entities = shape.IsNull() ? nullptr : entities_.Seek(shape);
  if (entities == nullptr) {
    return {};
  }
  Handle(Standard_Transient) entity = entities->firstByOrientation[shape.Orientation()];
  if (entity.IsNull()) {
    entity = entities->lastSame;
  }
  const Handle(StepRepr_RepresentationItem) item =
      Handle(StepRepr_RepresentationItem)::DownCast(entity);
  if (item.IsNull() || item->Name().IsNull()) {
    return {};
  }
  return item->Name()->ToCString();
}

}  // namespace host::occt
