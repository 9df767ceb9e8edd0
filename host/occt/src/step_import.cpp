#include "host/occt/step_import.h"

#include <fstream>
#include <mutex>
#include <system_error>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "occt_runtime.h"
#include "prepared_solids.h"
#include "same_domain.h"
#include "solid_healing.h"
#include "solid_names.h"
#include "step_file_reading.h"
#include "step_healing.h"
#include "work_pool.h"
#include "xcaf_models.h"

namespace host::occt {

StepImportError::~StepImportError() = default;

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
  throw StepImportError("Cannot import STEP file \"" + file.string() + "\": " + why);
}

void requireReadableFile(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    fail(file, "the file does not exist.");
  }
  if (!std::filesystem::is_regular_file(status)) {
    fail(file, "it is not a file.");
  }
  if (!std::ifstream(file, std::ios::binary)) {
    fail(file, "the file cannot be opened for reading.");
  }
}

// Closes the XCAF document however the import ends, so that its label tree is freed.
class ScopedDocument {
 public:
  ScopedDocument() : application_(XCAFApp_Application::GetApplication()) {
    application_->NewDocument("MDTV-XCAF", document_);
  }
  ~ScopedDocument() { application_->Close(document_); }
  ScopedDocument(const ScopedDocument&) = delete;
  ScopedDocument& operator=(const ScopedDocument&) = delete;

  Handle(TDocStd_Document) & get() { return document_; }

 private:
  Handle(XCAFApp_Application) application_;
  Handle(TDocStd_Document) document_;
};

std::vector<core::Ptr<core::Base>> readModels(const std::filesystem::path& file) {
  // Lengths come out in centimetres, the host's unit, whatever unit the file uses.
  Interface_Static::SetCVal("xstep.cascade.unit", "CM");
  // Naming every face and edge as a sub-shape label costs much and gives the host nothing;
  // solids are named straight from their STEP entities below.
  Interface_Static::SetIVal("read.stepcaf.subshapes.name", 0);

  ScopedDocument document;
  XCAFDoc_DocumentTool::SetLengthUnit(document.get(), 0.01);

  // The reader's construction sets up OpenCASCADE's STEP session, healing included, so the
  // deferred healing goes in after it; solids are healed below, each distinct one once.
  STEPCAFControl_Reader reader;
  const ScopedStepHealing healing;
  reader.SetNameMode(true);
  reader.SetColorMode(false);
  reader.SetLayerMode(false);
  reader.SetPropsMode(false);
  reader.SetGDTMode(false);
  reader.SetMatMode(false);
  reader.SetViewMode(false);

  const IFSelect_ReturnStatus status = loadStepFile(reader.ChangeReader(), file);
  if (status == IFSelect_RetVoid) {
    return {};  // a well-formed file without entities
  }
  if (status != IFSelect_RetDone) {
    fail(file, "it is not a readable STEP file.");
  }
  if (reader.ChangeReader().NbRootsForTransfer() == 0) {
    return {};
  }
  if (!reader.Transfer(document.get())) {
    fail(file, "its shapes could not be translated.");
  }
  const SolidNames names(reader.ChangeReader().WS()->TransferReader()->TransientProcess());
  const PreparedSolids bodyShapes(
      partShapesOf(document.get()),
      [&healing](const TopoDS_Shape& solid) {
        return mergeSameDomain(healShape(solid, healing.tolerancesOf(solid)));
      },
      defaultWorkerCount());
  return modelsOf(
      document.get(), [&names](const TopoDS_Shape& solid) { return names.of(solid); },
      [&bodyShapes](const TopoDS_Shape& solid) { return bodyShapes.of(solid); });
}

}  // namespace

ImportedModel importStep(const std::filesystem::path& file) {
  requireReadableFile(file);
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  try {
    return ImportedModel{file.stem().string(), readModels(file)};
  } catch (const Standard_Failure& failure) {
    fail(file, std::string("geometry kernel failure: ") + failure.GetMessageString());
  }
}

}  // namespace host::occt
