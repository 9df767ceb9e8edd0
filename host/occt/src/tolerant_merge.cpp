#include "tolerant_merge.h"

#include <array>
#include <optional>

// OpenCASCADE turns a crash inside a catch point into an exception once signal handling is on
// (the isolated import's child process turns it on); without this the catch points are empty.
#ifndef OCC_CONVERT_SIGNALS
#define OCC_CONVERT_SIGNALS
#endif
#include <BRepBuilderAPI_Copy.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>

#include "import_notes.h"
#include "merge_candidates.h"

namespace host::occt {

namespace {

struct MergeTry {
  bool healAgain;  // heal the shape with OpenCASCADE's full default repair before merging
  bool unifyEdges;
  bool concatBSplines;
  const char* whatIsLeft;  // what the body keeps when this try is the one that worked
};

// Healing on import leaves out two costly checks (see step_healing.h); a shape the merge
// stumbles on is healed once more in full before the merge gives up on its edges.
constexpr std::array<MergeTry, 5> TRIES{{
    {false, true, true, ""},
    {false, true, false, "merged without joining B-spline edges"},
    {true, true, true, "merged after a full repair"},
    {true, true, false, "merged after a full repair, without joining B-spline edges"},
    {false, false, false, "faces merged, edges left as read"},
}};

// On a copy: the shape may be a solid as read, which must stay as it was (body_repair.h).
TopoDS_Shape healedInFull(const TopoDS_Shape& shape) {
  ShapeFix_Shape fix(BRepBuilderAPI_Copy(shape).Shape());
  fix.Perform();
  return fix.Shape();
}

std::optional<TopoDS_Shape> tryMerge(const TopoDS_Shape& shape, const MergeTry& how,
                                     std::optional<TopoDS_Shape>& healed, std::string& failure) {
  try {
    OCC_CATCH_SIGNALS
    if (how.healAgain && !healed) {
      healed = healedInFull(shape);
    }
    ShapeUpgrade_UnifySameDomain unify(how.healAgain ? *healed : shape, how.unifyEdges,
                                       /*UnifyFaces=*/true, how.concatBSplines);
    unify.Build();
    const TopoDS_Shape merged = unify.Shape();
    if (merged.IsNull() || !TopExp_Explorer(merged, TopAbs_FACE).More()) {
      failure = "the merge gave no faces";
      return std::nullopt;
    }
    return merged;
  } catch (const Standard_Failure& error) {
    const char* message = error.GetMessageString();
    failure = message != nullptr && *message != '\0' ? message : error.DynamicType()->Name();
    if (how.healAgain && !healed) {
      healed = shape;  // the repair itself failed: do not try it again
    }
    return std::nullopt;
  }
}

bool worthMerging(const TopoDS_Shape& shape) {
  try {
    OCC_CATCH_SIGNALS
    return mayMergeSameDomain(shape);
  } catch (const Standard_Failure&) {
    return true;  // the merge itself will say what is wrong
  }
}

}  // namespace

TopoDS_Shape mergeSameDomainTolerant(const TopoDS_Shape& shape, const std::string& bodyName) {
  if (!worthMerging(shape)) {
    return shape;
  }
  std::string firstFailure;
  std::optional<TopoDS_Shape> healed;
  for (const MergeTry& how : TRIES) {
    std::string failure;
    if (std::optional<TopoDS_Shape> merged = tryMerge(shape, how, healed, failure)) {
      if (!firstFailure.empty()) {
        noteSkipped(bodyName + ": " + how.whatIsLeft +
                    " (the full same-domain merge failed: " + firstFailure + ")");
      }
      return *merged;
    }
    if (firstFailure.empty()) {
      firstFailure = failure;
    }
  }
  noteSkipped(bodyName + ": faces left unmerged (the same-domain merge failed: " + firstFailure +
              ")");
  return shape;
}

}  // namespace host::occt
