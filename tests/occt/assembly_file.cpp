/*
 * Builds an XCAF document holding one part placed three times, once directly under the root and
 * twice through a nested sub-assembly, names every label, and writes it as a STEP file in
 * millimetres. The part label is created first so that components in both assemblies can reference
 * it. The sub-assembly is filled before the root takes it as a component. A failed transfer or
 * write throws after the document is closed.
 */
#include "assembly_file.h"

#include <stdexcept>

#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace occt_test {

namespace {

void name(const TDF_Label& label, const char* text) {
  TDataStd_Name::Set(label, TCollection_ExtendedString(text));
}

}  // namespace

void writeAssembly(const std::filesystem::path& file, const TopoDS_Shape& partInMm,
                   const gp_Trsf& single, const gp_Trsf& pair, const gp_Trsf& first,
                   const gp_Trsf& second) {
  Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) document;
  application->NewDocument("MDTV-XCAF", document);
  // The length unit is given in metres, so 0.001 declares the document in millimetres.
  XCAFDoc_DocumentTool::SetLengthUnit(document, 0.001);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());

  const TDF_Label part = shapes->AddShape(partInMm, /*makeAssembly=*/false);
  name(part, "Plate");
  const TDF_Label subAssembly = shapes->NewShape();
  name(subAssembly, "Pair");
  name(shapes->AddComponent(subAssembly, part, TopLoc_Location(first)), "Plate:2");
  name(shapes->AddComponent(subAssembly, part, TopLoc_Location(second)), "Plate:3");
  const TDF_Label root = shapes->NewShape();
  name(root, "Fixture");
  name(shapes->AddComponent(root, part, TopLoc_Location(single)), "Plate:1");
  name(shapes->AddComponent(root, subAssembly, TopLoc_Location(pair)), "Pair:1");
  // Recomputes the assembly shapes from their components once all of them have been added.
  shapes->UpdateAssemblies();

  // The writer reads its units from the session; this program's shapes are millimetres.
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPCAFControl_Writer writer;
  // && skips Write when Transfer fails.
  const bool written = writer.Transfer(document, STEPControl_AsIs) &&
                       writer.Write(file.string().c_str()) == IFSelect_RetDone;
  // Closed before the throw so the document is released on failure as well.
  application->Close(document);
  if (!written) {
    throw std::runtime_error("could not write the assembly " + file.string());
  }
}

}  // namespace occt_test
