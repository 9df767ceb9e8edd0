#pragma once

#include <XSAlgo_AlgoContainer.hxx>

namespace host::occt {

// While alive, STEP reads heal shapes as OpenCASCADE does by default (ShapeFix_Shape, file
// precision, no same-parameter fix, no open solids) except for one check: whether edges that
// are not neighbours in a wire cross each other. That check re-applies the face's whole
// rebuild for every wire, so a face with thousands of holes took minutes (a 5,000-hole plate:
// about 200 s); files from CAD systems do not carry such wires. Restores the previous healing
// when it ends. Callers hold stepTranslationMutex(): the healing is process-wide.
class ScopedStepHealing {
 public:
  ScopedStepHealing();
  ~ScopedStepHealing();
  ScopedStepHealing(const ScopedStepHealing&) = delete;
  ScopedStepHealing& operator=(const ScopedStepHealing&) = delete;

 private:
  Handle(XSAlgo_AlgoContainer) previous_;
};

}  // namespace host::occt
