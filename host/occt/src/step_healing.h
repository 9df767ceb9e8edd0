#pragma once

#include <XSAlgo_AlgoContainer.hxx>

namespace host::occt {

// While alive, STEP reads heal shapes as OpenCASCADE does by default (ShapeFix_Shape, file
// precision, no same-parameter fix, no open solids) except for two checks: whether edges that
// are not neighbours in a wire cross each other, and whether the wires of a face cross each
// other. Both grow with the square of a face's wires (the first re-applies the face's rebuild
// for every wire, the second compares every pair), so a plate with 5,000 holes took about
// 200 s to read; files from CAD systems do not carry crossing wires. Restores the previous
// healing when it ends. Callers hold stepTranslationMutex(): the healing is process-wide.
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
