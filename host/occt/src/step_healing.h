#pragma once

#include <memory>

#include <TopoDS_Shape.hxx>
#include <XSAlgo_AlgoContainer.hxx>

#include "solid_healing.h"

namespace host::occt {

// While alive, STEP reads translate shapes without healing them: the reader only notes the
// precision the file gives each solid, and the import heals each distinct solid afterwards,
// once however often an assembly places it, and several at a time (solid_healing.h,
// prepared_solids.h). Restores the previous healing when it ends. Callers hold
// stepTranslationMutex(): the healing is process-wide.
class ScopedStepHealing {
 public:
  ScopedStepHealing();
  ~ScopedStepHealing();
  ScopedStepHealing(const ScopedStepHealing&) = delete;
  ScopedStepHealing& operator=(const ScopedStepHealing&) = delete;

  // The tolerances the file gave `shape` (a solid, or a shape without solids, as translated),
  // or those of the last shape read when it was not seen on its own.
  HealingTolerances tolerancesOf(const TopoDS_Shape& shape) const;

  struct Notes;

 private:
  Handle(XSAlgo_AlgoContainer) previous_;
  std::shared_ptr<Notes> notes_;
};

}  // namespace host::occt
