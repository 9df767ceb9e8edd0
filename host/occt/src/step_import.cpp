#include "host/occt/step_import.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "import_notes.h"
#include "isolated_translation.h"
#include "model_transfer.h"
#include "occt_runtime.h"
#include "step_healing.h"
#include "step_text_check.h"
#include "step_translation.h"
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
  // faster healing goes in after it.
  STEPCAFControl_Reader reader;
  const ScopedStepHealing healing;
  // Marking smooth edges (regularity) serves shading, not the host, and on a file with a
  // non-finite parameter it loops without end. The setting exists once the reader is made.
  Interface_Static::SetRVal("read.encoderegularity.angle", 0.0);
  reader.SetNameMode(true);
  reader.SetColorMode(false);
  reader.SetLayerMode(false);
  reader.SetPropsMode(false);
  reader.SetGDTMode(false);
  reader.SetMatMode(false);
  reader.SetViewMode(false);

  const IFSelect_ReturnStatus status = reader.ReadFile(file.string().c_str());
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
  const Handle(XSControl_TransferReader) transfer = reader.ChangeReader().WS()->TransferReader();
  return modelsOf(document.get(), [&transfer](const TopoDS_Shape& solid) -> std::string {
    const Handle(StepRepr_RepresentationItem) item =
        Handle(StepRepr_RepresentationItem)::DownCast(transfer->EntityFromShapeResult(solid, 1));
    if (item.IsNull() || item->Name().IsNull()) {
      return {};
    }
    return item->Name()->ToCString();
  });
}

// The translation proper, in the process that calls it.
ImportedModel translate(const std::filesystem::path& file) {
  try {
    ImportNotesScope notes;
    ImportedModel model{file.stem().string(), readModels(file), {}};
    model.skipped = notes.take();
    return model;
  } catch (const Standard_Failure& failure) {
    fail(file, std::string("geometry kernel failure: ") + failure.GetMessageString());
  }
}

}  // namespace

std::chrono::milliseconds stepImportTimeLimit(std::uintmax_t fileBytes) {
  using std::chrono::seconds;
  constexpr std::uintmax_t MEGABYTE = 1'000'000;
  const std::uintmax_t megabytes = fileBytes / MEGABYTE + 1;
  const seconds limit =
      STEP_IMPORT_BASE_LIMIT +
      STEP_IMPORT_LIMIT_PER_MB * static_cast<long>(std::min<std::uintmax_t>(megabytes, 1'000'000));
  return std::min<seconds>(limit, STEP_IMPORT_MAX_LIMIT);
}

ImportedModel importStep(const std::filesystem::path& file) {
  requireReadableFile(file);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return importStep(file, stepImportTimeLimit(error ? 0 : size));
}

ImportedModel importStep(const std::filesystem::path& file, std::chrono::milliseconds timeLimit) {
  requireReadableFile(file);
  if (const std::optional<std::string> flaw = findStepTextFlaw(file)) {
    fail(file, *flaw);
  }
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  try {
    const TranslationJob job{[&file] { return translateStepToBytes(file); }, {file.string()}};
    return decodeImportedModel(runTranslationInChild(timeLimit, job));
  } catch (const TranslationThrew& error) {
    throw StepImportError(error.what());
  } catch (const TranslationFailed& error) {
    fail(file, std::string(error.what()) + ".");
  } catch (const MalformedModelBytes& error) {
    fail(file, std::string("its translation handed back a damaged result (") + error.what() + ").");
  }
}

std::string translateStepToBytes(const std::filesystem::path& file) {
  silenceOcctConsole();
  try {
    return encodeImportedModel(translate(file));
  } catch (const StepImportError&) {
    throw;
  } catch (const Standard_Failure& failure) {
    // A crash that OpenCASCADE's signal handling turned into an exception outside its catch
    // points ends up here.
    fail(file, std::string("geometry kernel failure: ") + failure.GetMessageString());
  } catch (const std::exception& error) {
    fail(file, error.what());
  }
}

ImportedModel importStepInProcess(const std::filesystem::path& file) {
  requireReadableFile(file);
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  return translate(file);
}

}  // namespace host::occt
