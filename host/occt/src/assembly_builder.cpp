#include "host/occt/assembly_builder.h"

#include <mutex>
#include <stdexcept>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "occt_runtime.h"

namespace host::occt {

AssemblyBuilder& AssemblyBuilder::part(std::string name, const TopoDS_Shape& shapeInMm,
                                       std::vector<gp_Trsf> placements) {
  parts_.push_back({std::move(name), shapeInMm, std::move(placements)});
  return *this;
}

void AssemblyBuilder::exportStep(const std::filesystem::path& path) const {
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  const std::string where = "Cannot write STEP file " + path.string();
  Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) document;
  application->NewDocument("MDTV-XCAF", document);
  bool written = false;
  try {
    XCAFDoc_DocumentTool::SetLengthUnit(document, 0.001);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const TDF_Label root = shapes->NewShape();
    TDataStd_Name::Set(root, "Assembly");
    for (const Part& part : parts_) {
      const TDF_Label label = shapes->AddShape(part.shape, /*makeAssembly=*/false);
      TDataStd_Name::Set(label, part.name.c_str());
      for (const gp_Trsf& placement : part.placements) {
        shapes->AddComponent(root, label, TopLoc_Location(placement));
      }
    }
    shapes->UpdateAssemblies();
    // The writer reads its units from the session; the parts are millimetres.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPCAFControl_Writer writer;
    written = writer.Transfer(document, STEPControl_AsIs) &&
              writer.Write(path.string().c_str()) == IFSelect_RetDone;
  } catch (const Standard_Failure& failure) {
    application->Close(document);
    throw std::runtime_error(where + ": " + failure.GetMessageString());
  }
  application->Close(document);
  if (!written) {
    throw std::runtime_error(where + ".");
  }
}

}  // namespace host::occt
