#include "plane_pcurves.h"

#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

namespace host::occt {

void storePlaneCurves(const TopoDS_Shape& shape) {
  TopTools_ListOfShape edges;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_Plane))) {
      continue;
    }
    edges.Clear();
    for (TopExp_Explorer edge(face, TopAbs_EDGE); edge.More(); edge.Next()) {
      edges.Append(edge.Current());
    }
    // Adds a curve only where none is stored yet.
    BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
  }
}

}  // namespace host::occt
