#include "face_healing.h"

#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "body_check.h"
#include "plane_pcurves.h"
#include "wire_orientation.h"

namespace host::occt {

namespace {

std::vector<TopoDS_Face> facesAt(const TopoDS_Shape& solid,
                                 const std::vector<std::size_t>& positions) {
  std::vector<TopoDS_Face> faces;
  std::size_t position = 0;
  auto wanted = positions.begin();
  for (TopExp_Explorer face(solid, TopAbs_FACE); face.More() && wanted != positions.end();
       face.Next(), ++position) {
    if (position == *wanted) {
      faces.push_back(TopoDS::Face(face.Current()));
      ++wanted;
    }
  }
  return faces;
}

// What healShape's final passes over the whole shape do for these faces' edges: the
// same-parameter fix for an edge that is not flagged so, and vertex tolerances that reach the
// ends of its curves on the face.
void mendEdges(const TopoDS_Shape& faces) {
  ShapeFix_Edge fix;
  for (TopExp_Explorer face(faces, TopAbs_FACE); face.More(); face.Next()) {
    const TopoDS_Face& onFace = TopoDS::Face(face.Current());
    for (TopExp_Explorer edge(onFace, TopAbs_EDGE); edge.More(); edge.Next()) {
      const TopoDS_Edge& each = TopoDS::Edge(edge.Current());
      if (!BRep_Tool::SameParameter(each)) {
        fix.FixSameParameter(each);
      }
      fix.FixVertexTolerance(each, onFace);
    }
  }
}

}  // namespace

std::optional<TopoDS_Shape> healBrokenFaces(const TopoDS_Shape& solid,
                                            const std::vector<std::size_t>& brokenFaces,
                                            const HealingTolerances& tolerances) {
  try {
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape;
    for (const TopoDS_Face& face : facesAt(solid, brokenFaces)) {
      storePlaneCurves(face);
      ShapeFix_Face fix;
      fix.SetContext(context);
      fix.SetPrecision(tolerances.precision);
      fix.SetMaxTolerance(tolerances.maxTolerance);
      leaveOutQuadraticChecks(fix);
      fix.Init(face);
      fix.Perform();
      // A face may come out split in several (a missing seam): Result holds them all.
      const TopoDS_Shape healed = fix.Result();
      mendEdges(healed);
      orientWires(healed, context, tolerances.precision);
    }
    const TopoDS_Shape healed = context->Apply(solid);
    if (!isSoundSolid(healed, tolerances.precision)) {
      return std::nullopt;
    }
    return healed;
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

}  // namespace host::occt
