#include "tolerant_merge.h"

#include <array>
#include <optional>

// OpenCASCADE turns a crash inside a catch point into an exception once signal handling is on
// (the isolated import's child process turns it on); without this the catch points are empty.
#ifndef OCC_CONVERT_SIGNALS
#define OCC_CONVERT_SIGNALS
#endif
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>

#include "import_notes.h"

namespace host::occt {

namespace {

struct MergeTry {
  bool unifyEdges;
  bool concatBSplines;
  const char* whatIsLeft;  // what the body keeps when this try is the one that worked
};

constexpr std::array<MergeTry, 3> TRIES{{
    {true, true, ""},
    {true, false, "merged without joining B-spline edges"},
    {false, false, "faces merged, edges left as read"},
}};

std::optional<TopoDS_Shape> tryMerge(const TopoDS_Shape& shape, const MergeTry& how,
                                     std::string& failure) {
  try {
    OCC_CATCH_SIGNALS
    ShapeUpgrade_UnifySameDomain unify(shape, how.unifyEdges, /*UnifyFaces=*/true,
                                       how.concatBSplines);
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
    return std::nullopt;
  }
}

}  // namespace

TopoDS_Shape mergeSameDomainTolerant(const TopoDS_Shape& shape, const std::string& bodyName) {
  std::string firstFailure;
  for (const MergeTry& how : TRIES) {
    std::string failure;
    if (std::optional<TopoDS_Shape> merged = tryMerge(shape, how, failure)) {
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
