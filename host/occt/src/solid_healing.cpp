#include "solid_healing.h"

#include <string>

#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Solid.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>

#include "import_notes.h"
#include "plane_pcurves.h"
#include "wire_orientation.h"

namespace host::occt {

void leaveOutQuadraticChecks(ShapeFix_Face& fix) {
  fix.FixWireTool()->FixSameParameterMode() = 0;
  fix.FixWireTool()->FixNonAdjacentIntersectingEdgesMode() = 0;
  fix.FixIntersectingWiresMode() = 0;
  fix.FixOrientationMode() = 0;
}

TopoDS_Shape healShape(const TopoDS_Shape& shape, const HealingTolerances& tolerances) {
  if (shape.IsNull()) {
    return shape;
  }
  try {
    storePlaneCurves(shape);
    Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(shape);
    fix->SetPrecision(tolerances.precision);
    fix->SetMaxTolerance(tolerances.maxTolerance);
    leaveOutQuadraticChecks(*fix->FixFaceTool());
    fix->FixSolidTool()->CreateOpenSolidMode() = Standard_False;
    fix->Perform();
    const TopoDS_Shape healed = fix->Shape().IsNull() ? shape : fix->Shape();
    Handle(ShapeBuild_ReShape) context = fix->Context();
    if (context.IsNull()) {
      context = new ShapeBuild_ReShape;
    }
    return orientWires(healed, context, tolerances.precision);
  } catch (const Standard_Failure& failure) {
    noteSkipped(std::string("a shape could not be healed and is kept as read (") +
                failure.GetMessageString() + ")");
    return shape;
  }
}

}  // namespace host::occt
