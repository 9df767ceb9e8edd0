#include "step_healing.h"

#include <cstring>
#include <string>

#include <Interface_Static.hxx>
#include <ShapeExtend_MsgRegistrator.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Solid.hxx>
#include <ShapeFix_Wire.hxx>
#include <ShapeProcess_ShapeContext.hxx>
#include <Standard_Failure.hxx>
#include <XSAlgo.hxx>

#include "import_notes.h"

namespace host::occt {

namespace {

class ReadHealing final : public XSAlgo_AlgoContainer {
 public:
  TopoDS_Shape ProcessShape(const TopoDS_Shape& shape, const Standard_Real precision,
                            const Standard_Real maxTolerance, const Standard_CString resource,
                            const Standard_CString sequence, Handle(Standard_Transient) & info,
                            const Message_ProgressRange& progress,
                            const Standard_Boolean nonManifold) const override {
    if (shape.IsNull() || std::strncmp(sequence, "read.", 5) != 0) {
      return XSAlgo_AlgoContainer::ProcessShape(shape, precision, maxTolerance, resource, sequence,
                                                info, progress, nonManifold);
    }
    // The context records what healing replaced, so that the reader maps the file's entities
    // (and their names) to the healed shapes.
    const char* resourceName = Interface_Static::CVal(resource);
    Handle(ShapeProcess_ShapeContext) context =
        new ShapeProcess_ShapeContext(shape, resourceName != nullptr ? resourceName : resource);
    context->SetDetalisation(TopAbs_EDGE);
    context->SetNonManifold(nonManifold);
    info = context;
    try {
      Handle(ShapeExtend_MsgRegistrator) messages = new ShapeExtend_MsgRegistrator;
      Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(shape);
      fix->SetMsgRegistrator(messages);
      fix->SetPrecision(precision);
      fix->SetMaxTolerance(maxTolerance);
      fix->FixFaceTool()->FixWireTool()->FixSameParameterMode() = 0;
      fix->FixFaceTool()->FixWireTool()->FixNonAdjacentIntersectingEdgesMode() = 0;
      fix->FixFaceTool()->FixIntersectingWiresMode() = 0;
      fix->FixSolidTool()->CreateOpenSolidMode() = Standard_False;
      fix->Perform(progress);
      const TopoDS_Shape healed = fix->Shape();
      if (!healed.IsNull() && healed != shape) {
        context->RecordModification(fix->Context(), messages);
        context->SetResult(healed);
      }
    } catch (const Standard_Failure& failure) {
      // As OpenCASCADE does: a shape healing cannot handle is taken as it is.
      noteSkipped(std::string("a shape could not be healed and is kept as read (") +
                  failure.GetMessageString() + ")");
    }
    return context->Result();
  }
};

}  // namespace

ScopedStepHealing::ScopedStepHealing() : previous_(XSAlgo::AlgoContainer()) {
  XSAlgo::SetAlgoContainer(new ReadHealing);
}

ScopedStepHealing::~ScopedStepHealing() {
  XSAlgo::SetAlgoContainer(previous_);
}

}  // namespace host::occt
