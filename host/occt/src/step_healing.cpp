#include "step_healing.h"

#include <cstring>
#include <unordered_map>

#include <TopExp_Explorer.hxx>
#include <XSAlgo.hxx>

namespace host::occt {

struct ScopedStepHealing::Notes {
  std::unordered_map<const TopoDS_TShape*, HealingTolerances> byShape;
  HealingTolerances last;
};

namespace {

class DeferredReadHealing final : public XSAlgo_AlgoContainer {
 public:
  explicit DeferredReadHealing(std::shared_ptr<ScopedStepHealing::Notes> notes)
      : notes_(std::move(notes)) {}

  TopoDS_Shape ProcessShape(const TopoDS_Shape& shape, const Standard_Real precision,
                            const Standard_Real maxTolerance, const Standard_CString resource,
                            const Standard_CString sequence, Handle(Standard_Transient) & info,
                            const Message_ProgressRange& progress,
                            const Standard_Boolean nonManifold) const override {
    if (shape.IsNull() || std::strncmp(sequence, "read.", 5) != 0) {
      return XSAlgo_AlgoContainer::ProcessShape(shape, precision, maxTolerance, resource, sequence,
                                                info, progress, nonManifold);
    }
    const HealingTolerances tolerances{precision, maxTolerance};
    notes_->last = tolerances;
    notes_->byShape[shape.TShape().get()] = tolerances;
    for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
      notes_->byShape[solids.Current().TShape().get()] = tolerances;
    }
    return shape;
  }

 private:
  std::shared_ptr<ScopedStepHealing::Notes> notes_;
};

}  // namespace

ScopedStepHealing::ScopedStepHealing()
    : previous_(XSAlgo::AlgoContainer()), notes_(std::make_shared<Notes>()) {
  XSAlgo::SetAlgoContainer(new DeferredReadHealing(notes_));
}

ScopedStepHealing::~ScopedStepHealing() {
  XSAlgo::SetAlgoContainer(previous_);
}

HealingTolerances ScopedStepHealing::tolerancesOf(const TopoDS_Shape& shape) const {
  const auto known = notes_->byShape.find(shape.TShape().get());
  return known != notes_->byShape.end() ? known->second : notes_->last;
}

}  // namespace host::occt
