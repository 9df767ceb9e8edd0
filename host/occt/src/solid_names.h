#pragma once

#include <string>

#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <Transfer_TransientProcess.hxx>

namespace host::occt {

// The names a STEP file gives its translated solids, looked up in one table built from the
// translation's results, instead of a scan of every translated entity per solid (an assembly
// with many solids spent much of its import there). A solid's entity is the first one whose
// result is the shape itself, else the last whose result is the same shape in another
// orientation (as XSControl_TransferReader::EntityFromShapeResult finds it); its name is that
// of a representation item (a MANIFOLD_SOLID_BREP's name), empty otherwise.
class SolidNames {
 public:
  explicit SolidNames(const Handle(Transfer_TransientProcess) & process);

  // Empty for a shape that is not a solid.
  std::string of(const TopoDS_Shape& shape) const;

 private:
  struct Entities {
    Handle(Standard_Transient) firstByOrientation[4];
    Handle(Standard_Transient) lastSame;
  };
  NCollection_DataMap<TopoDS_Shape, Entities, TopTools_ShapeMapHasher> entities_;
};

}  // namespace host::occt
